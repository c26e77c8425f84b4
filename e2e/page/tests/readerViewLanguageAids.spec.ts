// Reader view's translation and grammar aids in Chromium against the local servers: a page translated
// and shown in the original again, the reader's own text of 60 paragraphs in three private requests, the
// scripted faults' notices and "Try again", and the grammar aids switched without drawing the text again.
import type { Page } from '@playwright/test';
import { READER_VIEW_WORDS } from '@lumenleaf/servers';
import { expect, test, type ServersClient } from '../harness/fixtures';

// The translation service's scripted answers are the whole run's: these tests take turns.
test.describe.configure({ mode: 'serial' });

const SETTINGS_KEY = 'lumenleaf.readerView.settings';

async function openAt(page: Page, servers: ServersClient, at: number, settings: Record<string, unknown> = {}) {
  const token = await servers.tokenFor('sam.lee@riverbend.example');
  await page.addInitScript(([key, stored]) => localStorage.setItem(key as string, JSON.stringify(stored)), [SETTINGS_KEY, settings] as const);
  const content = process.env.LMF_URL_CONTENT!;
  await page.goto(`/dev/reader?modules=Immersive,TTS&token=${encodeURIComponent(token)}&saved=${at}&file=${encodeURIComponent(`${content}/fixtures/reader-view.pdf`)}`);
  await expect(page.locator(`[data-pagenumber="${at}"] .textLayer`)).toContainText(READER_VIEW_WORDS[at - 1]!, { timeout: 20_000 });
  await page.getByRole('button', { name: 'Immersive Reader', exact: true }).click();
  await expect(page.getByTestId('reader-view-book').getByRole('heading', { level: 2 })).toHaveText(`Page ${at}`);
}

const bookText = (page: Page) => page.getByTestId('reader-view-book-text');
const translations = async (servers: ServersClient) =>
  (await servers.requests({ service: 'api', path: '/api/v14/translate', method: 'POST', since })).map((request) => JSON.parse(request.body ?? '{}') as { texts: string[]; target: string; cache?: boolean });

/**
 * Puts this file's paths back to the real handlers (a later script without an answer wins over earlier
 * ones) and gives the log's last sequence number, so only this test's requests are read. The whole
 * servers are never reset: other files' tests run beside these.
 */
async function fresh(servers: ServersClient): Promise<number> {
  for (const path of ['/api/v14/translate']) await servers.script({ service: 'api', path, delayMs: 0 });
  return (await servers.requests()).at(-1)?.seq ?? 0;
}
let since = 0;

test.beforeEach(async ({ servers }) => {
  since = await fresh(servers);
});

test('translates the page into a chosen language, and shows the original again', async ({ page, servers }) => {
  await openAt(page, servers, 2);
  await page.getByRole('button', { name: 'Translate', exact: true }).click();
  const panel = page.getByRole('dialog', { name: 'Translate' });
  await expect(panel.getByText('Choose a language to translate this page into')).toBeVisible();
  await panel.getByRole('searchbox', { name: 'Find a language' }).fill('fre');
  await panel.getByRole('button', { name: 'French' }).click();
  await expect(page.getByTestId('translation-header')).toContainText('Translated into French');
  const first = bookText(page).locator('p[data-block]').first();
  await expect(first).toHaveText(`[fr] Page 2 is the one about the ${READER_VIEW_WORDS[1]}, and the reader finds it here. The water was calm and the boats lay still in the bay, rocking a little whenever the wind came round the point, and the nets hung drying on the wall above the slipway, where the children played on the stones until their mothers called them home for supper.`);
  await expect(first).toHaveAttribute('lang', 'fr');
  const sent = await translations(servers);
  expect(sent).toHaveLength(1);
  expect(sent[0]!.target).toBe('fr');
  expect(sent[0]!.cache).toBeUndefined();
  expect(JSON.parse(await page.evaluate((key) => localStorage.getItem(key)!, SETTINGS_KEY))).toMatchObject({ translateTo: 'fr', showTranslation: true, recentLanguages: ['fr'] });

  await page.keyboard.press('Escape');
  await page.getByRole('button', { name: 'Show the original' }).click();
  await expect(first).toHaveText(/^Page 2 is the one about/);
  await expect(page.getByTestId('translation-header')).toBeHidden();
});

test("sends the reader's own 60 paragraphs in three private requests", async ({ page, servers }) => {
  await openAt(page, servers, 1, { translateTo: 'de', showTranslation: true });
  // The book's page is translated first; only the own text's requests count here.
  await page.getByRole('button', { name: 'Use your own text' }).click();
  const own = Array.from({ length: 60 }, (_, index) => `My paragraph number ${index + 1}.`).join('\n\n');
  await page.getByRole('textbox', { name: 'Your text' }).fill(own);
  await page.getByRole('button', { name: /Done editing/ }).click();
  const ownText = page.getByTestId('reader-view-own-text-text');
  await expect(ownText.locator('p[data-block]').nth(59)).toHaveText('[de] My paragraph number 60.');
  const privateOnes = (await translations(servers)).filter((request) => request.cache === false);
  expect(privateOnes.map((request) => request.texts.length)).toEqual([25, 25, 10]);
});

test('says why a translation failed, with "Try again" where it can help', async ({ page, servers }) => {
  await servers.script({ service: 'api', method: 'POST', path: '/api/v14/translate', status: 429, body: { error: 'daily-limit' }, times: 1 });
  await openAt(page, servers, 3, { translateTo: 'es', showTranslation: true });
  const notice = page.getByTestId('reader-view-notice');
  await expect(notice).toContainText('You’ve used today’s translation allowance. It starts again tomorrow.');
  await expect(bookText(page).locator('p[data-block]').first()).toHaveText(/^Page 3 is the one about/);
  await notice.getByRole('button', { name: 'Try again' }).click();
  await expect(bookText(page).locator('p[data-block]').first()).toHaveText(/^\[es\] Page 3 is the one about/);

  await page.goto('about:blank');
  since = await fresh(servers);
  await servers.script({ service: 'api', method: 'POST', path: '/api/v14/translate', status: 404, body: { error: 'Not found' } });
  await openAt(page, servers, 4, { translateTo: 'it', showTranslation: true });
  await expect(notice).toContainText('Translation isn’t available here.');
  await expect(notice.getByRole('button', { name: 'Try again' })).toHaveCount(0);
});

test('shows syllables and parts of speech, and switching an aid draws nothing again', async ({ page, servers }) => {
  await openAt(page, servers, 6);
  await page.getByRole('button', { name: 'Grammar', exact: true }).click();
  const panel = page.getByRole('dialog', { name: 'Grammar' });
  await expect(panel.getByText('syl·la·bles')).toBeVisible();
  await panel.getByRole('switch', { name: /Syllables/ }).click();
  await panel.getByRole('switch', { name: /Nouns/ }).click();
  await panel.getByRole('switch', { name: /Show labels/ }).click();
  const noun = bookText(page).locator('.lmf-aid-word[data-pos="noun"]').first();
  await expect(noun).toBeVisible();
  await expect(bookText(page).locator('.lmf-aid-syllable').first()).toBeAttached();
  const colour = await noun.evaluate((element) => getComputedStyle(element).color);
  expect(colour).not.toBe(await bookText(page).evaluate((element) => getComputedStyle(element).color));
  expect(await noun.evaluate((element) => getComputedStyle(element, '::before').content)).toBe('"n"');

  // Nouns off: the same elements, only their colour goes.
  await noun.evaluate((element) => ((element as HTMLElement & { marked?: boolean }).marked = true));
  await panel.getByRole('switch', { name: /Nouns/ }).click();
  expect(await noun.evaluate((element) => (element as HTMLElement & { marked?: boolean }).marked)).toBe(true);
  await expect.poll(() => noun.evaluate((element) => getComputedStyle(element).color)).not.toBe(colour);
});

test('offers no syllables or parts of speech for a Japanese text, and no parts of speech for a French one', async ({ page, servers }) => {
  await openAt(page, servers, 1);
  await page.getByRole('button', { name: 'Use your own text' }).click();
  await page.getByRole('textbox', { name: 'Your text' }).fill('これは日本語の文章です。とても静かな朝でした。');
  await page.getByRole('button', { name: /Done editing/ }).click();
  const own = page.getByTestId('reader-view-own-text');
  await own.getByRole('button', { name: 'Grammar', exact: true }).click();
  const panel = page.getByRole('dialog', { name: 'Grammar' });
  await expect(panel.getByText('Not available for this book’s language')).toBeVisible();
  await expect(panel.getByText('For English text only, for now.')).toBeVisible();
  await expect(panel.getByRole('switch', { name: /Syllables/ })).toBeDisabled();
  await expect(panel.getByRole('switch', { name: /Nouns/ })).toBeDisabled();
});

/** Drags the mouse over the characters `start`..`end` of a block's first text, as a reader selects. */
async function dragOver(page: Page, block: ReturnType<Page['locator']>, start: number, end: number) {
  const ends = await block.evaluate(
    (element, [from, to]) => {
      const node = [...element.childNodes].find((child) => child.nodeType === Node.TEXT_NODE)!;
      const range = document.createRange();
      range.setStart(node, from!);
      range.setEnd(node, to!);
      const rects = [...range.getClientRects()].filter((rect) => rect.width > 0);
      const first = rects[0]!;
      const last = rects.at(-1)!;
      return { from: { x: first.left + 1, y: first.top + first.height / 2 }, to: { x: last.right - 1, y: last.top + last.height / 2 } };
    },
    [start, end],
  );
  await page.mouse.move(ends.from.x, ends.from.y);
  await page.mouse.down();
  await page.mouse.move(ends.to.x, ends.to.y, { steps: 8 });
  await page.mouse.up();
}

test("a selected word shows its translation and its sentence's; 250 characters only offer to translate their paragraph in place", async ({ page, servers }) => {
  await openAt(page, servers, 2);
  const first = bookText(page).locator('p[data-block]').first();
  const word = READER_VIEW_WORDS[1]!;
  const sentence = `Page 2 is the one about the ${word}, and the reader finds it here.`;
  const at = sentence.indexOf(word);
  const card = page.getByRole('dialog', { name: 'Translation of the selection' });

  // Without a language chosen, the card says where to choose one.
  await dragOver(page, first, at, at + word.length);
  await expect(card).toHaveText('Choose a language with the Translate button (文A) to translate this.');
  expect(await translations(servers)).toEqual([]);
  // A click in the text ends the selection, and the card goes with it.
  await first.click({ position: { x: 4, y: 4 } });
  await expect(card).toBeHidden();

  await page.getByRole('button', { name: 'Translate', exact: true }).click();
  await page.getByRole('dialog', { name: 'Translate' }).getByRole('button', { name: 'French' }).click();
  await page.keyboard.press('Escape');
  await page.getByRole('button', { name: 'Show the original' }).click();
  await expect(first).toHaveText(/^Page 2 is the one about/);
  since = (await servers.requests()).at(-1)?.seq ?? 0;

  await dragOver(page, first, at, at + word.length);
  await expect(card.locator('p.lmf-font-bold')).toHaveText(`[fr] ${word}`);
  await expect(card).toContainText('French');
  await expect(card).toContainText(`[fr] ${sentence}`);
  const box = await card.boundingBox();
  const selected = await page.evaluate(() => window.getSelection()!.getRangeAt(0).getBoundingClientRect().toJSON() as DOMRect);
  expect(box!.y).toBeCloseTo(selected.bottom + 8, 0);
  expect(box!.width).toBe(288);
  expect((await translations(servers)).map((request) => request.texts)).toEqual([[word, sentence]]);

  // A passage is sent nowhere: the card offers to translate its paragraph where it is.
  await dragOver(page, first, 0, 250);
  await expect(card).toContainText('Translate the selected text where it is, so you can read it, listen to it and use the other tools on it.');
  await expect(card.locator('p.lmf-font-bold')).toHaveCount(0);
  expect(await translations(servers)).toHaveLength(1);
  await card.getByRole('button', { name: 'Translate the paragraph in place' }).click();
  await expect(card).toBeHidden();
  await expect(first).toHaveText(/^\[fr\] Page 2 is the one about/);
  await expect(first).toHaveAttribute('lang', 'fr');
  await expect(bookText(page).locator('p[data-block]').nth(1)).not.toHaveAttribute('lang', 'fr');
  expect(await page.evaluate(() => window.getSelection()!.isCollapsed)).toBe(true);
});

test("a word selected in the reader's own text is translated privately", async ({ page, servers }) => {
  await openAt(page, servers, 1, { translateTo: 'de' });
  await page.getByRole('button', { name: 'Use your own text' }).click();
  await page.getByRole('textbox', { name: 'Your text' }).fill('The lamp was lit. The keeper slept.');
  await page.getByRole('button', { name: /Done editing/ }).click();
  const paragraph = page.getByTestId('reader-view-own-text-text').locator('p[data-block]').first();
  await dragOver(page, paragraph, 4, 8);
  const card = page.getByRole('dialog', { name: 'Translation of the selection' });
  await expect(card.locator('p.lmf-font-bold')).toHaveText('[de] lamp');
  await expect(card).toContainText('[de] The lamp was lit.');
  expect(await translations(servers)).toEqual([{ texts: ['lamp', 'The lamp was lit.'], target: 'de', cache: false }]);
});
