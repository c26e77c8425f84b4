// Touch and pen selection in Chromium with real layout, raised through the browser's own input (CDP): a
// long press selects the word under it, the markers drag its ends, and in the reader a long press on a PDF
// page's text or in an EPUB frame opens the highlight card on the word.
import type { CDPSession, Page } from '@playwright/test';
import { expect, test } from '../harness/fixtures';

test.use({ hasTouch: true });

type Spot = { x: number; y: number };

function input(cdp: CDPSession) {
  return {
    down: (at: Spot) => cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: at.x, y: at.y }] }),
    move: (at: Spot) => cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: at.x, y: at.y }] }),
    up: () => cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] }),
    penDown: (at: Spot) => cdp.send('Input.dispatchMouseEvent', { type: 'mousePressed', x: at.x, y: at.y, button: 'left', buttons: 1, clickCount: 1, pointerType: 'pen' }),
    penUp: (at: Spot) => cdp.send('Input.dispatchMouseEvent', { type: 'mouseReleased', x: at.x, y: at.y, button: 'left', buttons: 0, clickCount: 1, pointerType: 'pen' }),
  };
}

async function touchOn(page: Page) {
  return input(await page.context().newCDPSession(page));
}

/** The middle of one character of a word, found in the text of `selector` (inside the frame when given). */
function spotOf(page: Page, selector: string, word: string, { character = 1, frame = false } = {}): Promise<Spot> {
  return page.evaluate(
    ({ selector, word, character, frame }) => {
      const iframe = document.querySelector<HTMLIFrameElement>('[data-testid="epub-pages"] iframe');
      const doc = frame ? iframe!.contentDocument! : document;
      const origin = frame ? iframe!.getBoundingClientRect() : { left: 0, top: 0 };
      const walker = doc.createTreeWalker(doc.querySelector(selector)!, NodeFilter.SHOW_TEXT);
      for (let node = walker.nextNode() as Text | null; node; node = walker.nextNode() as Text | null) {
        const at = node.data.search(new RegExp(`\\b${word}\\b`));
        if (at < 0) continue;
        const range = doc.createRange();
        range.setStart(node, at + character);
        range.setEnd(node, at + character + 1);
        const box = range.getBoundingClientRect();
        return { x: origin.left + box.left + box.width / 2, y: origin.top + box.top + box.height / 2 };
      }
      throw new Error(`no ${word} in ${selector}`);
    },
    { selector, word, character, frame },
  );
}

const state = (page: Page) => page.getByTestId('touch-state');
const marker = (page: Page, end: 'start' | 'end') => page.locator(`[data-selection-marker="${end}"]`);

/** Where to put a finger on a marker so that, 24 px above it, the marker looks at `target`. */
async function markerGrip(page: Page, end: 'start' | 'end') {
  const box = (await marker(page, end).boundingBox())!;
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
}

async function dragMarker(page: Page, end: 'start' | 'end', targets: Spot[]) {
  const touch = await touchOn(page);
  await touch.down(await markerGrip(page, end));
  for (const target of targets) {
    await touch.move({ x: target.x, y: target.y + 24 });
    // One range is made a frame: let a frame pass for each point.
    await page.evaluate(() => new Promise(requestAnimationFrame));
  }
  await touch.up();
}

async function hold(page: Page, at: Spot, expected: string) {
  const touch = await touchOn(page);
  await touch.down(at);
  await expect(state(page)).toHaveText(expected);
  await touch.up();
}

test.describe('the touch engine on known lines', () => {
  test.beforeEach(async ({ page }) => {
    await page.goto('/dev/touch-selection');
    await expect(page.getByTestId('touch-text')).toContainText('quick brown fox');
  });

  test('a press held 499 ms selects nothing and clears the selection, held 500 ms it selects the word', async ({ page }) => {
    await page.clock.install();
    await page.reload();
    await expect(page.getByTestId('touch-text')).toContainText('quick brown fox');
    // The page's clock stands still from here: only runFor moves it.
    await page.clock.pauseAt(Date.now() + 60_000);
    const touch = await touchOn(page);
    const brown = await spotOf(page, '[data-line="1"]', 'brown');
    await touch.down(brown);
    await page.clock.runFor(499);
    await touch.up();
    await page.clock.runFor(100);
    await expect(state(page)).toHaveAttribute('data-reports', '0');

    await touch.down(brown);
    await page.clock.runFor(500);
    await touch.up();
    await expect(state(page)).toHaveText('brown');

    await touch.down(await spotOf(page, '[data-line="3"]', 'judge'));
    await page.clock.runFor(499);
    await touch.up();
    await expect(state(page)).toHaveText('');
    await expect(marker(page, 'start')).toBeHidden();
  });

  test('the word under a press: found by its character, the next word from a space, never across its node', async ({ page }) => {
    const cases: { line: string; word: string; character: number; expected: string }[] = [
      { line: '1', word: 'jumps', character: 0, expected: 'jumps' },
      { line: '1', word: 'jumps', character: 4, expected: 'jumps' },
      { line: '1', word: 'fox', character: 3, expected: 'jumps' },
      { line: '2', word: 'box', character: 1, expected: 'box' },
      { line: '2', word: 'my', character: 1, expected: 'my' },
      // Up to the white space on either side: the comma goes with its word.
      { line: '3', word: 'quartz', character: 5, expected: 'quartz,' },
    ];
    for (const { line, word, character, expected } of cases) {
      await hold(page, await spotOf(page, `[data-line="${line}"]`, word, { character }), expected);
      // A tap clears it for the next press.
      const touch = await touchOn(page);
      await touch.down(await spotOf(page, '[data-line="1"]', 'The'));
      await touch.up();
      await expect(state(page)).toHaveText('');
    }
  });

  test('a second long press while a word is selected changes nothing, and the markers stand at the word', async ({ page }) => {
    await hold(page, await spotOf(page, '[data-line="1"]', 'brown'), 'brown');
    const touch = await touchOn(page);
    await touch.down(await spotOf(page, '[data-line="1"]', 'lazy'));
    await page.waitForTimeout(700);
    await touch.up();
    await expect(state(page)).toHaveText('brown');
    await expect(state(page)).toHaveAttribute('data-reports', '1');

    const expected = await page.evaluate(() => {
      const text = document.querySelector('[data-testid="touch-text"]')!;
      const node = document.querySelector('[data-line="1"]')!.firstChild as Text;
      const range = document.createRange();
      range.setStart(node, node.data.indexOf('brown'));
      range.setEnd(node, node.data.indexOf('brown') + 5);
      const word = range.getBoundingClientRect();
      const bounds = text.getBoundingClientRect();
      return { start: { left: word.left - bounds.left, top: word.bottom - bounds.top }, end: { left: word.right - bounds.left, top: word.bottom - bounds.top }, height: word.height };
    });
    for (const end of ['start', 'end'] as const) {
      const placed = await marker(page, end).evaluate((element) => ({ left: parseFloat(element.style.left), top: parseFloat(element.style.top) }));
      expect(placed.left).toBeCloseTo(expected[end].left, 1);
      expect(placed.top).toBeCloseTo(expected[end].top, 1);
    }
    await expect(state(page)).toHaveAttribute('data-start-height', String(expected.height));
  });

  test('dragging the end marker: into the margin ends at the line, past the start the ends trade places', async ({ page }) => {
    await hold(page, await spotOf(page, '[data-line="1"]', 'fox'), 'fox');
    const line = (await page.locator('[data-line="1"]').boundingBox())!;
    const lineEnd = await spotOf(page, '[data-line="1"]', 'dog');
    await dragMarker(page, 'end', [{ x: line.x + line.width - 10, y: lineEnd.y }]);
    await expect(state(page)).toHaveText('fox jumps over the lazy dog.');

    // Back over the start: the end marker becomes the start and the finger carries on with it.
    await dragMarker(page, 'end', [await spotOf(page, '[data-line="1"]', 'over', { character: 0 }), await spotOf(page, '[data-line="1"]', 'quick', { character: 0 }), await spotOf(page, '[data-line="1"]', 'The', { character: 0 })]);
    await expect(state(page)).toHaveText('The quick brown');
    const start = (await marker(page, 'start').boundingBox())!;
    const end = (await marker(page, 'end').boundingBox())!;
    expect(start.x).toBeLessThan(end.x);
  });

  test('dragging into the gap below the last line ends the selection at the end of that line', async ({ page }) => {
    await hold(page, await spotOf(page, '[data-line="3"]', 'quartz'), 'quartz,');
    const last = (await page.locator('[data-line="3"]').boundingBox())!;
    await dragMarker(page, 'end', [{ x: last.x + 60, y: last.y + last.height + 10 }]);
    await expect(state(page)).toHaveText('quartz, judge my vow.');
  });

  test('a pen held on a word selects it as a finger does', async ({ page }) => {
    const pen = await touchOn(page);
    const spot = await spotOf(page, '[data-line="2"]', 'dozen');
    await pen.penDown(spot);
    await expect(state(page)).toHaveText('dozen');
    await pen.penUp(spot);
    // Painted once where two boxes cover the bold word: its fill is as strong as a plain word's.
    await dragMarker(page, 'start', [await spotOf(page, '[data-line="2"]', 'my', { character: 0 })]);
    await expect(state(page)).toHaveText('my box with five dozen');
    const alpha = await page.evaluate(() => {
      const canvas = document.querySelector<HTMLCanvasElement>('canvas[data-touch-selection]')!;
      const box = canvas.getBoundingClientRect();
      const at = (word: string) => {
        const walker = document.createTreeWalker(document.querySelector('[data-line="2"]')!, NodeFilter.SHOW_TEXT);
        for (let node = walker.nextNode() as Text | null; node; node = walker.nextNode() as Text | null) {
          const index = node.data.indexOf(word);
          if (index < 0) continue;
          const range = document.createRange();
          range.setStart(node, index);
          range.setEnd(node, index + 1);
          const rect = range.getBoundingClientRect();
          return canvas.getContext('2d')!.getImageData(Math.round(rect.left + rect.width / 2 - box.left), Math.round(rect.top + rect.height / 2 - box.top), 1, 1).data[3];
        }
        return -1;
      };
      return { bold: at('box'), plain: at('five') };
    });
    expect(alpha.plain).toBeGreaterThan(0);
    expect(alpha.bold).toBe(alpha.plain);
  });
});

test.describe('touch and pen in the reader', () => {
  test.beforeEach(async ({ page }) => {
    await page.addInitScript(() => {
      const copied: string[] = [];
      (window as { __copied?: string[] }).__copied = copied;
      Object.defineProperty(navigator, 'clipboard', { value: { writeText: async (text: string) => void copied.push(text) }, configurable: true });
    });
  });

  const copiedQuote = async (page: Page) => {
    await page.getByRole('dialog', { name: 'Highlight the selected text' }).getByRole('button', { name: 'Copy text' }).click();
    return page.evaluate(() => (window as { __copied?: string[] }).__copied?.at(-1));
  };

  test('a long press on a PDF page selects the word and opens the card on it', async ({ page, servers }) => {
    await page.goto(`/dev/reader?file=${encodeURIComponent(`${servers.url('content')}/fixtures/reader-sample.pdf`)}`);
    await expect(page.locator('[data-pagenumber="1"] .textLayer')).toContainText('Page 1 (i)');
    const touch = await touchOn(page);
    await touch.down(await spotOf(page, '[data-pagenumber="1"] .textLayer', 'Page'));
    await expect(page.getByRole('dialog', { name: 'Highlight the selected text' })).toBeVisible();
    await touch.up();
    await expect(page.locator('[data-pagenumber="1"] [data-selection-marker="end"]')).toBeVisible();
    expect(await copiedQuote(page)).toBe('Page');
  });

  test('a long press on a bold word in the EPUB frame, and a pen press there, each select their word', async ({ page, servers }) => {
    await page.goto(`/dev/reader?bytes=1&file=${encodeURIComponent(`${servers.url('content')}/fixtures/eight-chapters.epub`)}`);
    await expect(page.locator('[data-testid="epub-viewer"][data-state="initialised"]')).toBeVisible({ timeout: 20_000 });
    const frame = page.frameLocator('[data-testid="epub-pages"] iframe').first();
    await expect(frame.locator('p').first()).toBeVisible();
    const word = await frame.locator('p').first().evaluate((paragraph) => {
      const node = paragraph.firstChild as Text;
      const found = /\b[a-z]{4,}\b/.exec(node.data)!;
      const range = paragraph.ownerDocument.createRange();
      range.setStart(node, found.index);
      range.setEnd(node, found.index + found[0].length);
      range.surroundContents(paragraph.ownerDocument.createElement('b'));
      return found[0];
    });
    const touch = await touchOn(page);
    await touch.down(await spotOf(page, 'p b', word, { frame: true }));
    await expect(page.getByRole('dialog', { name: 'Highlight the selected text' })).toBeVisible();
    await touch.up();
    await expect(page.getByTestId('epub-touch-layer').locator('[data-selection-marker="start"]')).toBeVisible();
    expect(await copiedQuote(page)).toBe(word);
    await expect(page.getByRole('dialog', { name: 'Highlight the selected text' })).toBeHidden();

    const pen = await touchOn(page);
    const other = await frame.locator('p').nth(1).evaluate((paragraph) => /\b[a-z]{5,}\b/.exec(paragraph.textContent ?? '')![0]);
    const spot = await spotOf(page, 'p:nth-of-type(2)', other, { frame: true });
    await pen.penDown(spot);
    await expect(page.getByRole('dialog', { name: 'Highlight the selected text' })).toBeVisible();
    await pen.penUp(spot);
    expect(await copiedQuote(page)).toBe(other);
  });
});
