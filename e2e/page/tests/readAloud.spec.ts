// Read aloud in reader view, in Chromium against the local servers: the online voice (audio allowed to
// play without a gesture) with the spoken word highlighted, the device's voices through a stand-in of the
// platform's speech synthesis that records each utterance and raises word events on a timer, the
// scripted faults of the speech service and the fallbacks they cause, a line in another language, the
// reader's own text, and a page without custom highlights or the platform's segmentation.
import type { Page } from '@playwright/test';
import { READER_VIEW_PAGES, READER_VIEW_WORDS } from '@lumenleaf/servers';
import { findChromium, quietChromiumArgs } from '../harness/chromium';
import { expect, test as base, type ServersClient } from '../harness/fixtures';
import { serversOfTheirOwn } from '../harness/ownServers';

// The speech service's scripted answers and its request log are counted here: the file has servers of its
// own, which other files' read-aloud does not reach, and its tests take turns on them.
const own = serversOfTheirOwn();
const test = base.extend({
  // eslint-disable-next-line no-empty-pattern
  servers: async ({}, use) => {
    await use(own.control);
  },
});
test.use({ launchOptions: { executablePath: findChromium(), args: [...quietChromiumArgs, '--autoplay-policy=no-user-gesture-required'] } });
test.describe.configure({ mode: 'serial' });

interface FakeSpeechOptions {
  voices?: Array<{ voiceURI: string; name: string; lang: string; localService: boolean; default: boolean }>;
  wordMs?: number;
  /** Raise no word events, as WebKitGTK's voices do. */
  noWords?: boolean;
  /** Take away custom highlights and the platform's segmentation. */
  bare?: boolean;
}

const DEVICE_VOICES = [
  { voiceURI: 'fake-en', name: 'Fake English', lang: 'en-US', localService: true, default: true },
  { voiceURI: 'fake-fr', name: 'Fake French', lang: 'fr-FR', localService: true, default: false },
];

interface Spoken {
  text: string;
  voice?: string;
  lang: string;
  rate: number;
}

async function fakeSpeech(page: Page, options: FakeSpeechOptions = {}) {
  await page.addInitScript((setup: FakeSpeechOptions) => {
    const spoken: Array<{ text: string; voice?: string; lang: string; rate: number }> = [];
    (window as unknown as { __spoken: typeof spoken }).__spoken = spoken;
    if (setup.bare) {
      delete (CSS as { highlights?: unknown }).highlights;
      (Intl as { Segmenter?: unknown }).Segmenter = undefined;
    }
    const voices = (setup.voices ?? []).map((voice) => ({ ...voice }));
    let timers: number[] = [];
    class FakeUtterance {
      text: string;
      lang = '';
      rate = 1;
      voice: { voiceURI: string } | null = null;
      onboundary: ((event: unknown) => void) | null = null;
      onend: (() => void) | null = null;
      onerror: ((event: unknown) => void) | null = null;
      constructor(text: string) {
        this.text = text;
      }
    }
    const synthesis = {
      getVoices: () => voices,
      addEventListener() {},
      removeEventListener() {},
      speaking: false,
      pending: false,
      paused: false,
      cancel() {
        for (const timer of timers) clearTimeout(timer);
        timers = [];
      },
      speak(utterance: FakeUtterance) {
        spoken.push({ text: utterance.text, voice: utterance.voice?.voiceURI, lang: utterance.lang, rate: utterance.rate });
        const wordMs = (setup.wordMs ?? 40) / utterance.rate;
        const found = [...utterance.text.matchAll(/[\p{L}\p{N}]+/gu)];
        if (!setup.noWords)
          found.forEach((match, index) =>
            timers.push(window.setTimeout(() => utterance.onboundary?.({ name: 'word', charIndex: match.index, charLength: match[0].length }), index * wordMs)),
          );
        timers.push(window.setTimeout(() => utterance.onend?.(), found.length * wordMs + 10));
      },
    };
    Object.defineProperty(window, 'speechSynthesis', { value: synthesis, configurable: true });
    (window as unknown as { SpeechSynthesisUtterance: unknown }).SpeechSynthesisUtterance = FakeUtterance;
  }, { voices: DEVICE_VOICES, ...options });
}

const spoken = (page: Page) => page.evaluate(() => (window as unknown as { __spoken: Spoken[] }).__spoken);
const spokenWord = (page: Page) =>
  page.evaluate(() => {
    const highlight = (CSS as unknown as { highlights?: Map<string, Iterable<Range>> }).highlights?.get('lmf-read-word');
    return highlight ? [...highlight].map((range) => range.toString()).join('') : '';
  });
/** The words highlighted one after another over `ms`, sampled every frame. */
const wordsSpoken = (page: Page, ms: number) =>
  page.evaluate(
    (span) =>
      new Promise<string[]>((resolve) => {
        const seen: string[] = [];
        const started = performance.now();
        const sample = () => {
          const highlight = (CSS as unknown as { highlights: Map<string, Iterable<Range>> }).highlights.get('lmf-read-word');
          const word = highlight ? [...highlight].map(String).join('') : '';
          if (word && seen.at(-1) !== word) seen.push(word);
          if (performance.now() - started < span) requestAnimationFrame(sample);
          else resolve(seen);
        };
        sample();
      }),
    ms,
  );
const synthesized = async (servers: ServersClient) =>
  (await servers.requests({ service: 'api', path: '/api/v14/speech/synthesize', since })).map((request) => JSON.parse(request.body ?? '{}') as { text: string; voiceId: string; cache?: boolean });

/** The developer reader of the file's servers on the reader-view book at page `at`, signed in with `token`. */
const devReader = (servers: ServersClient, token: string, at: number) =>
  `${servers.url('page')}/dev/reader?modules=Immersive,TTS&token=${encodeURIComponent(token)}&saved=${at}&file=${encodeURIComponent(`${servers.url('content')}/fixtures/reader-view.pdf`)}`;

async function openAt(page: Page, servers: ServersClient, at: number, settings: Record<string, unknown> = {}) {
  const token = await servers.tokenFor('sam.lee@riverbend.example');
  await page.addInitScript((stored) => localStorage.setItem('lumenleaf.readerView.settings', JSON.stringify(stored)), settings);
  await page.goto(devReader(servers, token, at));
  await expect(page.locator(`[data-pagenumber="${at}"] .textLayer`)).toContainText(READER_VIEW_WORDS[at - 1]!, { timeout: 20_000 });
  await page.getByRole('button', { name: 'Immersive Reader', exact: true }).click();
  await expect(page.getByTestId('reader-view-book').getByRole('heading', { level: 2 })).toHaveText(`Page ${at}`);
}

const readAloudButton = (page: Page) => page.getByTestId('reader-view-book').getByRole('button', { name: /^(Read aloud|Pause reading aloud)/ });
const bar = (page: Page) => page.getByRole('toolbar', { name: 'Read aloud' });
const notice = (page: Page) => page.getByTestId('reader-view-notice');

/**
 * Puts this file's paths back to the real handlers (a later script without an answer wins over earlier
 * ones) and gives the log's last sequence number, so only this test's requests are read. The whole
 * servers are never reset: other files' tests run beside these.
 */
async function fresh(servers: ServersClient): Promise<number> {
  for (const path of ['/api/v14/speech/synthesize', '/api/v14/speech/voices']) await servers.script({ service: 'api', path, delayMs: 0 });
  return (await servers.requests()).at(-1)?.seq ?? 0;
}
let since = 0;

test.beforeEach(async ({ servers }) => {
  since = await fresh(servers);
});

test('reads from the first line on screen in an online voice, the spoken word followed, with speed and voice changes', async ({ page, servers }) => {
  await fakeSpeech(page);
  await openAt(page, servers, 2);
  await readAloudButton(page).click();
  await expect(bar(page)).toBeVisible();
  await expect(readAloudButton(page)).toHaveAttribute('aria-label', 'Pause reading aloud');
  await expect.poll(async () => (await synthesized(servers))[0]).toMatchObject({ text: `Page 2 is the one about the ${READER_VIEW_WORDS[1]}, and the reader finds it here.`, voiceId: 'en-GB-amelia' });
  // The word highlight moves along the sentence with the audio, word by word.
  const words = await wordsSpoken(page, 2500);
  expect(words.slice(0, 6)).toEqual(['Page', '2', 'is', 'the', 'one', 'about']);
  expect(await spoken(page)).toEqual([]);

  // Speed: each press the next rate, saved.
  const speed = bar(page).getByRole('button', { name: /^Speed / });
  await expect(speed).toHaveAccessibleName('Speed 1 times. Change to 1.25 times');
  await speed.click();
  await expect(speed).toHaveText('1.25×');
  expect(await page.evaluate(() => JSON.parse(localStorage.getItem('lumenleaf.readerView.settings')!).rate)).toBe(1.25);

  // Another voice: the device's, chosen from the menu, restarts at the current word.
  await bar(page).getByRole('button', { name: 'Voice and language' }).click();
  await expect(page.getByRole('menu').getByText('Online voices')).toBeVisible();
  await expect(page.getByRole('menu').getByText('Voices on this device')).toBeVisible();
  await page.getByRole('menuitemradio', { name: /Fake English/ }).click();
  await expect.poll(async () => (await spoken(page)).length).toBeGreaterThan(0);
  const first = (await spoken(page))[0]!;
  expect(first.voice).toBe('fake-en');
  expect(first.rate).toBe(1.25);
  // From the word reached when the voice changed: the rest of the first sentence, or of the second.
  const firstSentence = `Page 2 is the one about the ${READER_VIEW_WORDS[1]}, and the reader finds it here.`;
  expect(firstSentence.endsWith(first.text) || AFTER_FIRST.endsWith(first.text)).toBe(true);

  // Pause, then stop: the bar goes and the focus is back on the toolbar's button.
  await bar(page).getByRole('button', { name: 'Pause' }).click();
  await expect(readAloudButton(page)).toHaveAttribute('aria-label', 'Read aloud');
  await bar(page).getByRole('button', { name: 'Stop reading aloud' }).click();
  await expect(bar(page)).toBeHidden();
  await expect(readAloudButton(page)).toBeFocused();
});

test('reads on across a page turn in a device voice and stops at the last page', async ({ page, servers }) => {
  await servers.script({ service: 'api', path: '/api/v14/speech/voices', body: [] });
  await fakeSpeech(page, { wordMs: 5 });
  await openAt(page, servers, READER_VIEW_PAGES - 1);
  await readAloudButton(page).click();
  await expect(page.getByTestId('reader-view-book').getByRole('heading', { level: 2 })).toHaveText(`Page ${READER_VIEW_PAGES}`, { timeout: 20_000 });
  await expect(bar(page)).toBeHidden({ timeout: 20_000 });
  const texts = (await spoken(page)).map((utterance) => utterance.text);
  expect(texts[0]).toBe(`Page ${READER_VIEW_PAGES - 1} is the one about the ${READER_VIEW_WORDS[READER_VIEW_PAGES - 2]}, and the reader finds it here.`);
  expect(texts).toContain(`Page ${READER_VIEW_PAGES} is the one about the ${READER_VIEW_WORDS[READER_VIEW_PAGES - 1]}, and the reader finds it here.`);
  expect(texts.at(-1)).toMatch(/called them home for supper\.$/);
  expect(await synthesized(servers)).toEqual([]);
});

const FAULTS = [
  { name: '503', script: { status: 503, body: { error: 'down' } }, message: 'Online voices aren’t available, so a voice on this device is reading.' },
  { name: '404', script: { status: 404, body: { error: 'Not found' } }, message: 'Online voices aren’t available, so a voice on this device is reading.' },
  { name: '429 daily limit', script: { status: 429, body: { error: 'daily-limit' } }, message: 'You’ve used today’s allowance of online voices, so a voice on this device is reading.' },
  { name: '429', script: { status: 429, body: { error: 'slow down' } }, message: 'Online voices are busy, so a voice on this device is reading.' },
  { name: '400', script: { status: 400, body: { error: 'too long' } }, message: 'An online voice couldn’t read this, so a voice on this device is reading.' },
  { name: 'a dropped connection', script: { drop: true }, message: 'Online voices need a connection, so a voice on this device is reading.' },
  { name: 'a success that is not JSON', script: { status: 200, body: '<html>oops</html>', headers: { 'content-type': 'text/html' } }, message: 'Online voices aren’t working right now, so a voice on this device is reading.' },
  { name: 'a short answer', script: { status: 200, body: { audioUrl: 'x' } }, message: 'Online voices aren’t working right now, so a voice on this device is reading.' },
];

for (const fault of FAULTS) {
  test(`falls back to a device voice on ${fault.name}, saying why`, async ({ page, servers }) => {
    await servers.script({ service: 'api', path: '/api/v14/speech/synthesize', ...fault.script });
    await fakeSpeech(page);
    await openAt(page, servers, 3);
    await readAloudButton(page).click();
    await expect(notice(page)).toContainText(fault.message);
    await expect.poll(async () => (await spoken(page))[0]?.text).toBe(`Page 3 is the one about the ${READER_VIEW_WORDS[2]}, and the reader finds it here.`);
    await expect.poll(() => spokenWord(page)).not.toBe('');
  });
}

test('a daily limit mid-page keeps device voices until reader view opens again', async ({ page, servers }) => {
  test.setTimeout(60_000);
  await fakeSpeech(page, { wordMs: 200 });
  await openAt(page, servers, 4);
  // The page has three sentences of its own (the rest repeat them, and come from what was fetched): the
  // first two, read and fetched ahead, are online; the allowance runs out at the third. The latest script
  // of a path answers first.
  await servers.script({ service: 'api', path: '/api/v14/speech/synthesize', status: 429, body: { error: 'daily-limit' } });
  await servers.script({ service: 'api', path: '/api/v14/speech/synthesize', delayMs: 1, times: 2 });
  await readAloudButton(page).click();
  await expect.poll(async () => (await synthesized(servers)).length).toBeGreaterThanOrEqual(3);
  await expect(notice(page)).toContainText('You’ve used today’s allowance of online voices, so a voice on this device is reading.', { timeout: 20_000 });
  // The device voice takes over at the sentence the allowance stopped.
  await expect.poll(async () => (await spoken(page))[0]?.text).toBe('The evening came on.');
  const asked = (await synthesized(servers)).length;
  await bar(page).getByRole('button', { name: 'Forward a sentence' }).click();
  await expect.poll(async () => (await spoken(page)).length).toBeGreaterThan(1);
  expect((await synthesized(servers)).length).toBe(asked);
  // The voice menu offers the device's voices alone now.
  await bar(page).getByRole('button', { name: 'Voice and language' }).click();
  await expect(page.getByRole('menu').getByText('Online voices')).toBeHidden();
  await page.keyboard.press('Escape');

  // Reopened, with the allowance back, the online voice reads again.
  await page.getByRole('button', { name: 'Close Immersive Reader' }).click();
  since = await fresh(servers);
  await page.getByRole('button', { name: 'Immersive Reader', exact: true }).click();
  const before = (await spoken(page)).length;
  await readAloudButton(page).click();
  await expect.poll(async () => (await synthesized(servers)).length).toBeGreaterThan(0);
  expect((await spoken(page)).length).toBe(before);
});

test('without any device voice, a failing online voice stops reading with its message', async ({ page, servers }) => {
  await servers.script({ service: 'api', path: '/api/v14/speech/synthesize', status: 503, body: { error: 'down' } });
  await fakeSpeech(page, { voices: [] });
  await openAt(page, servers, 2);
  await readAloudButton(page).click();
  await expect(notice(page)).toContainText('Read aloud stopped: there’s no voice on this device that can read this.');
  await expect(bar(page)).toBeHidden();
});

test('starts at the line focus band, and marks the sentence alone with a voice that gives no word events', async ({ page, servers }) => {
  await servers.script({ service: 'api', path: '/api/v14/speech/voices', body: [] });
  await fakeSpeech(page, { noWords: true, wordMs: 400 });
  await openAt(page, servers, 6, { lineFocus: true });
  const third = page.getByTestId('reader-view-book-text').locator('p[data-block]').nth(2);
  await third.click({ position: { x: 40, y: 10 } });
  await readAloudButton(page).click();
  await expect.poll(async () => (await spoken(page))[0]?.text ?? '').toMatch(/^The evening came on\./);
  // No word highlight once the voice proves to give no word events; the sentence is tinted.
  await expect.poll(() => spokenWord(page), { timeout: 3000 }).toBe('');
  const sentence = await page.evaluate(() => [...((CSS as unknown as { highlights: Map<string, Iterable<Range>> }).highlights.get('lmf-read-sentence') ?? [])].map(String).join(''));
  expect(sentence).toBe('The evening came on.');
});

const sentenceMarked = (page: Page) =>
  page.evaluate(() => [...((CSS as unknown as { highlights: Map<string, Iterable<Range>> }).highlights.get('lmf-read-sentence') ?? [])].map(String).join(''));
const AFTER_FIRST = 'The water was calm and the boats lay still in the bay, rocking a little whenever the wind came round the point, and the nets hung drying on the wall above the slipway, where the children played on the stones until their mothers called them home for supper.';

test('moves a sentence back and forward from the bar, playing and paused', async ({ page, servers }) => {
  await servers.script({ service: 'api', path: '/api/v14/speech/voices', body: [] });
  await fakeSpeech(page, { wordMs: 400 });
  await openAt(page, servers, 2);
  const first = `Page 2 is the one about the ${READER_VIEW_WORDS[1]}, and the reader finds it here.`;
  await readAloudButton(page).click();
  await expect.poll(async () => (await spoken(page))[0]?.text).toBe(first);

  // Playing, forward goes on speaking from the next sentence.
  await bar(page).getByRole('button', { name: 'Forward a sentence' }).click();
  await expect.poll(async () => (await spoken(page)).at(-1)?.text).toBe(AFTER_FIRST);
  await expect.poll(() => sentenceMarked(page)).toBe(AFTER_FIRST);

  // Paused, the place moves with its sentence marked and nothing is said.
  await bar(page).getByRole('button', { name: 'Pause' }).click();
  const said = (await spoken(page)).length;
  await bar(page).getByRole('button', { name: 'Forward a sentence' }).click();
  await expect.poll(() => sentenceMarked(page)).toBe('The evening came on.');
  await bar(page).getByRole('button', { name: 'Back a sentence' }).click();
  await expect.poll(() => sentenceMarked(page)).toBe(AFTER_FIRST);
  await bar(page).getByRole('button', { name: 'Back a sentence' }).click();
  await expect.poll(() => sentenceMarked(page)).toBe(first);
  expect((await spoken(page)).length).toBe(said);
  await expect.poll(() => spokenWord(page)).toBe('Page');

  await bar(page).getByRole('button', { name: 'Play' }).click();
  await expect.poll(async () => (await spoken(page)).at(-1)?.text).toBe(first);
  expect((await spoken(page)).length).toBe(said + 1);
});

test('a scroll of the reader\'s own lets the reading go out of view until "Back to the reading"', async ({ page, servers }) => {
  await servers.script({ service: 'api', path: '/api/v14/speech/voices', body: [] });
  await fakeSpeech(page, { wordMs: 400 });
  await openAt(page, servers, 1);
  await page.getByRole('button', { name: 'Use your own text' }).click();
  const paragraphs = Array.from({ length: 40 }, (_, index) => `Paragraph ${index + 1} tells of the harbour at night. The boats lay still.`);
  await page.getByRole('textbox', { name: 'Your text' }).fill(paragraphs.join('\n\n'));
  await page.getByRole('button', { name: /Done editing/ }).click();
  const own = page.getByTestId('reader-view-own-text');
  const text = page.getByTestId('reader-view-own-text-text');
  await own.getByRole('button', { name: 'Read aloud', exact: true }).click();
  await expect.poll(() => spokenWord(page)).not.toBe('');
  const wordInView = () =>
    text.evaluate((area) => {
      const word = [...((CSS as unknown as { highlights: Map<string, Iterable<Range>> }).highlights.get('lmf-read-word') ?? [])][0];
      if (!word) return false;
      const rect = word.getBoundingClientRect();
      const box = area.getBoundingClientRect();
      return rect.top >= box.top && rect.bottom <= box.bottom;
    });
  expect(await wordInView()).toBe(true);

  const box = (await text.boundingBox())!;
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.wheel(0, 4000);
  const back = own.getByRole('button', { name: 'Back to the reading' });
  await expect(back).toBeVisible();
  await expect.poll(wordInView).toBe(false);
  // Still out of view after the pause that would bring following back for a word in view.
  await page.waitForTimeout(1200);
  await expect(back).toBeVisible();
  await back.click();
  await expect(back).toBeHidden();
  await expect.poll(wordInView).toBe(true);
});

test("the tour's actions show the bar paused without a sound, and take it away", async ({ page, servers }) => {
  await fakeSpeech(page);
  await openAt(page, servers, 3);
  const tour = (action: 'showReadAloudBar' | 'hideReadAloudBar') =>
    page.evaluate((name) => (window as unknown as { __LMF_TOUR_HOSTS__: { get(area: string): Record<string, () => void> } }).__LMF_TOUR_HOSTS__.get('readerView')![name]!(), action);
  await tour('showReadAloudBar');
  await expect(bar(page).getByRole('button', { name: 'Play' })).toBeVisible();
  await expect(readAloudButton(page)).toHaveAttribute('aria-pressed', 'true');
  await page.waitForTimeout(500);
  expect(await spoken(page)).toEqual([]);
  expect(await synthesized(servers)).toEqual([]);
  await tour('hideReadAloudBar');
  await expect(bar(page)).toBeHidden();
  expect(await synthesized(servers)).toEqual([]);
});

test('Listen on the highlight card reads the selected words in the book, and stops when asked', async ({ page, servers }) => {
  await servers.script({ service: 'api', path: '/api/v14/speech/voices', body: [] });
  await fakeSpeech(page, { wordMs: 300 });
  const token = await servers.tokenFor('sam.lee@riverbend.example');
  await page.goto(devReader(servers, token, 2));
  const layer = page.locator('[data-pagenumber="2"] .textLayer');
  await expect(layer).toContainText(READER_VIEW_WORDS[1]!, { timeout: 20_000 });
  const line = layer.locator('span', { hasText: 'Page 2 is the one about' }).first();
  const box = (await line.boundingBox())!;
  await page.mouse.move(box.x + 1, box.y + box.height / 2);
  await page.mouse.down();
  await page.mouse.move(box.x + box.width - 1, box.y + box.height / 2, { steps: 8 });
  await page.mouse.up();
  const card = page.getByRole('dialog', { name: 'Highlight the selected text' });
  await card.getByRole('button', { name: 'Listen' }).click();
  await expect.poll(async () => (await spoken(page))[0]?.text ?? '').toMatch(/^Page 2 is the one about/);
  await card.getByRole('button', { name: 'Stop listening' }).click();
  await expect(card.getByRole('button', { name: 'Listen' })).toBeVisible();
  expect(await synthesized(servers)).toEqual([]);
});

test.describe("the reader's own text", () => {
  const text = 'This is a sentence in English about the harbour and the boats. Je prépare souvent les repas pour la famille et nous sommes toujours contents. Back to English for the end.';

  async function ownText(page: Page, servers: ServersClient) {
    await openAt(page, servers, 1);
    await page.getByRole('button', { name: 'Use your own text' }).click();
    await page.getByRole('textbox', { name: 'Your text' }).fill(text);
    await page.getByRole('button', { name: /Done editing/ }).click();
  }
  const ownReadAloud = (page: Page) => page.getByTestId('reader-view-own-text').getByRole('button', { name: /^(Read aloud|Pause reading aloud)/ });

  test('reads a French sentence in a French voice, and in an English one under "Read in" English', async ({ page, servers }) => {
    await servers.script({ service: 'api', path: '/api/v14/speech/voices', body: [] });
    await fakeSpeech(page, { wordMs: 30 });
    await ownText(page, servers);
    await ownReadAloud(page).click();
    await expect.poll(async () => (await spoken(page)).length, { timeout: 10_000 }).toBe(3);
    expect((await spoken(page)).map((utterance) => utterance.voice)).toEqual(['fake-en', 'fake-fr', 'fake-en']);
    await expect(bar(page)).toBeHidden();

    // Again, paused in the first sentence, with everything read in English.
    await page.evaluate(() => ((window as unknown as { __spoken: unknown[] }).__spoken.length = 0));
    await ownReadAloud(page).click();
    await ownReadAloud(page).click();
    await bar(page).getByRole('button', { name: 'Voice and language' }).click();
    await page.getByRole('button', { name: /^Read in: automatic/ }).click();
    await page.getByRole('menuitemradio', { name: 'English', exact: true }).click();
    await page.keyboard.press('Escape');
    await expect(bar(page).getByRole('button', { name: 'Voice and language: reading everything in English' })).toBeVisible();
    await bar(page).getByRole('button', { name: 'Play' }).click();
    await expect.poll(async () => (await spoken(page)).some((utterance) => utterance.text.startsWith('Je prépare')), { timeout: 10_000 }).toBe(true);
    expect(new Set((await spoken(page)).map((utterance) => utterance.voice))).toEqual(new Set(['fake-en']));
  });

  test('is sent with cache false to an online voice', async ({ page, servers }) => {
    await fakeSpeech(page);
    await ownText(page, servers);
    await ownReadAloud(page).click();
    await expect.poll(async () => (await synthesized(servers))[0]).toMatchObject({ text: 'This is a sentence in English about the harbour and the boats.', cache: false });
  });
});

test('without custom highlights and the platform segmentation, the word is drawn behind the text', async ({ page, servers }) => {
  await servers.script({ service: 'api', path: '/api/v14/speech/voices', body: [] });
  await fakeSpeech(page, { bare: true, wordMs: 300 });
  await openAt(page, servers, 7);
  await readAloudButton(page).click();
  await expect(page.getByTestId('read-aloud-word-rect').first()).toBeVisible();
  await expect.poll(async () => (await spoken(page))[0]?.text).toBe(`Page 7 is the one about the ${READER_VIEW_WORDS[6]}, and the reader finds it here.`);
});
