// An EPUB in the real shell, as a user meets it. WebKit delivers no events to listeners the reader
// attaches inside a frame whose scripts are off, so each road of input into a section frame (a click,
// a key, a mouse drag that selects, a swipe) is tried here in WebKitGTK, together with the book's own
// script and inline handler, which must stay dead while those roads work; then the reading fonts, which
// the frame loads from the page's own scheme, a page of an address opened and reopened at the same pages
// under a saved style, and a book opened from the file cache with no network.
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { describe, it } from 'node:test';
import { By, until } from 'selenium-webdriver';
import { PAGE_ORIGIN } from './harness.mjs';
import { withShellAndServers } from './suite.mjs';

/** Polls `read` until `done` holds of its answer (about 4 s), and gives the last answer. */
async function waitFor(read, done) {
  let value = await read();
  for (let i = 0; i < 40 && !done(value); i++) {
    await sleep(100);
    value = await read();
  }
  return value;
}

describe('an EPUB in the real shell', () => {
  let servers;
  let shell;
  withShellAndServers((started) => ({ servers, shell } = started));

  const openBook = async () => {
    await shell.driver.get(`${PAGE_ORIGIN}/dev/reader?bytes=1&file=${encodeURIComponent(`${servers.urls.content}/fixtures/eight-chapters.epub`)}`);
    await shell.driver.wait(until.elementLocated(By.css('[data-testid="epub-viewer"][data-state="initialised"]')), 30_000);
    return waitFor(reader, (state) => state.location?.startsWith('epubcfi('));
  };
  /** The saved place, its first page and whether the bars are open. */
  const reader = async () => {
    const answer = await shell.inPage(() => {
      const state = window.__LMF_READER_STORE__.getState();
      const { viewState } = state.ReaderState.readerData;
      return { location: viewState.location, start: viewState.pageNumberStart, barsOpen: state.ApplicationState.toolbarsOpen };
    });
    assert.equal(answer.ok, true, answer.error);
    return answer.value;
  };
  const movedFrom = (from) => waitFor(reader, (state) => state.location !== from.location);
  const pages = () => shell.driver.findElement(By.css('[data-testid="epub-pages"]')).getRect();
  const clickAt = (x, y) => shell.driver.actions({ async: true }).move({ x: Math.round(x), y: Math.round(y), origin: 'viewport' }).click().perform();
  /** Runs `body` (a function taking the document and `params`) in the section frame whose heading is `heading`. */
  // `body` goes into the script's own text: the page's policy refuses eval, also to WebDriver's scripts.
  const inSection = async (heading, body, ...params) => {
    const answer = await shell.inPage(
      `(wanted, given) => {
        const frame = [...document.querySelectorAll('[data-testid="epub-pages"] iframe')].find(
          (candidate) => candidate.contentDocument?.querySelector('h1')?.textContent === wanted,
        );
        if (!frame) throw new Error('no section frame shows ' + wanted);
        return (${body})(frame.contentDocument, ...given);
      }`,
      heading,
      params,
    );
    assert.equal(answer.ok, true, answer.error);
    return answer.value;
  };
  /** Switches WebDriver into the section frame showing `heading`, for real clicks on its elements. */
  const enterSection = async (heading) => {
    await shell.driver.switchTo().defaultContent();
    for (const frame of await shell.driver.findElements(By.css('[data-testid="epub-pages"] iframe'))) {
      await shell.driver.switchTo().frame(frame);
      const shown = await shell.driver.executeScript('return document.querySelector("h1")?.textContent');
      if (shown === heading) return;
      await shell.driver.switchTo().defaultContent();
    }
    throw new Error(`no section frame shows ${heading}`);
  };
  const showChapter2 = async () => {
    await shell.inPage(() =>
      window.__LMF_READER_STORE__.dispatch({
        type: 'reader/updateDocumentControl',
        payload: { type: 'gotoToc', payload: { title: 'Chapter 2', dest: 'chapter-2.xhtml', newWindow: false } },
      }),
    );
    for (let i = 0; i < 40; i++) {
      const answer = await shell.inPage(() =>
        [...document.querySelectorAll('[data-testid="epub-pages"] iframe')].some((f) => f.contentDocument?.querySelector('h1')?.textContent === 'Chapter 2'),
      );
      if (answer.value) return;
      await sleep(100);
    }
    throw new Error('chapter 2 did not show');
  };

  it('turns pages by real clicks at the edges and by the arrow keys, also into the next section', async () => {
    const first = await openBook();
    const view = await pages();
    await clickAt(view.x + view.width - 20, view.y + view.height / 2);
    const afterClick = await movedFrom(first);
    assert.ok(afterClick.start > first.start, 'a click near the right edge turned the page on');

    await shell.driver.actions().sendKeys('\uE014').perform();
    const afterKey = await movedFrom(afterClick);
    assert.ok(afterKey.start > afterClick.start, 'the right arrow turned the page on');
    await shell.driver.actions().sendKeys('\uE012').perform();
    assert.equal((await movedFrom(afterKey)).location, afterClick.location, 'the left arrow turned it back');

    await clickAt(view.x + 20, view.y + view.height / 2);
    assert.equal((await movedFrom(afterClick)).location, first.location, 'a click near the left edge turned back to the start');

    // Into the next section, whose frame takes the keys from then on.
    const headings = async () => (await shell.inPage(() => [...document.querySelectorAll('[data-testid="epub-pages"] iframe')].map((f) => f.contentDocument?.querySelector('h1')?.textContent))).value;
    let place = first;
    for (let turn = 0; turn < 8 && !(await headings()).includes('Chapter 2'); turn++) {
      await shell.driver.actions().sendKeys('\uE014').perform();
      place = await movedFrom(place);
    }
    assert.deepEqual(await headings(), ['Chapter 2']);
    await shell.driver.actions().sendKeys('\uE014').perform();
    assert.ok((await movedFrom(place)).start > place.start, 'the right arrow still turns the page in the next section');
  });

  it('runs none of a section\'s script, yet takes real clicks on its text and its links', async () => {
    await openBook();
    await showChapter2();
    const disarmed = await inSection('Chapter 2', (doc) => ({
      ran: doc.documentElement.getAttribute('data-book-script'),
      scripts: doc.getElementsByTagName('script').length,
      policy: doc.head.firstElementChild?.getAttribute('http-equiv'),
    }));
    assert.deepEqual(disarmed, { ran: null, scripts: 0, policy: 'Content-Security-Policy' });

    // The paragraph's own handler stays dead; the reader still hears the click as a tap and toggles the bars.
    const before = await reader();
    await enterSection('Chapter 2');
    await shell.driver.findElement(By.id('handler')).click();
    await shell.driver.switchTo().defaultContent();
    assert.equal((await waitFor(reader, (state) => state.barsOpen !== before.barsOpen)).barsOpen, !before.barsOpen, 'the tap reached the reader');
    assert.equal(await inSection('Chapter 2', (doc) => doc.documentElement.getAttribute('data-book-handler')), null, 'the book\'s handler did not run');

    // An outside address goes to the desktop's browser; the window stays on the book.
    const opened = join(shell.home, 'opened-urls.log');
    await enterSection('Chapter 2');
    await shell.driver.findElement(By.id('outside-link')).click();
    await shell.driver.switchTo().defaultContent();
    const log = await waitFor(
      () => (existsSync(opened) ? readFileSync(opened, 'utf8') : ''),
      (text) => text.includes('https://example.org/outside'),
    );
    assert.match(log, /^https:\/\/example\.org\/outside$/m, 'the outside address went to the desktop\'s browser');
    assert.match(await shell.driver.getCurrentUrl(), /\/dev\/reader\?/);
    assert.equal(await inSection('Chapter 2', (doc) => doc.querySelector('#outside-link') !== null), true, 'the frame still shows the book');

    // A link inside the book moves the reader there.
    await enterSection('Chapter 2');
    await shell.driver.findElement(By.id('inside-link')).click();
    await shell.driver.switchTo().defaultContent();
    const chapter5 = await waitFor(
      () => shell.inPage(() => [...document.querySelectorAll('[data-testid="epub-pages"] iframe')].map((f) => f.contentDocument?.querySelector('h1')?.textContent)),
      (answer) => answer.value?.includes('Chapter 5'),
    );
    assert.ok(chapter5.value.includes('Chapter 5'), 'the inside link led to chapter 5');
  });

  it('selects text by a mouse drag without turning the page or toggling the bars, and turns pages by a swipe', async () => {
    const first = await openBook();
    const view = await pages();
    const x = view.x + 100;
    const y = view.y + 150;
    await shell.driver
      .actions({ async: true })
      .move({ x, y, origin: 'viewport' })
      .press()
      .move({ x: x + 250, y: y + 40, origin: 'viewport', duration: 200 })
      .release()
      .perform();
    const selected = await inSection('Chapter 1', (doc) => doc.defaultView.getSelection().toString());
    assert.ok(selected.length > 20, `the drag selected the book's text (${JSON.stringify(selected)})`);
    await sleep(300);
    assert.deepEqual(await reader(), first, 'the drag neither turned the page nor toggled the bars');

    // WebKitWebDriver presses a touch pointer as a mouse, so the swipe's touches are raised in the frame;
    // WebKit withholds those from a frame without scripts just as it does real ones. Without a touch
    // screen WebKit makes no Touch records, so each event carries its point itself.
    const swipe = (from, to) =>
      inSection(
        'Chapter 1',
        (doc, start, end) => {
          const touch = (type, clientX) => {
            const event = new TouchEvent(type, { bubbles: true, cancelable: true });
            Object.defineProperty(event, 'changedTouches', { value: [{ identifier: 1, clientX, clientY: 200 }] });
            doc.body.dispatchEvent(event);
          };
          touch('touchstart', start);
          touch('touchend', end);
        },
        from,
        to,
      );
    await swipe(500, 300);
    const afterSwipe = await movedFrom(first);
    assert.ok(afterSwipe.start > first.start, 'a swipe to the left turned the page on');
    await swipe(300, 500);
    assert.equal((await movedFrom(afterSwipe)).location, first.location, 'a swipe to the right turned it back');
  });

  it('shows the theme, the reading font from the page\'s files and the font size of the view state', async () => {
    await openBook();
    await shell.inPage(() =>
      window.__LMF_READER_STORE__.dispatch({ type: 'reader/updateLocalViewState', payload: { epubMode: 'sepia', epubFont: 'Open Dyslexic', epubFontSize: 1.6 } }),
    );
    const styled = await waitFor(
      () =>
        inSection('Chapter 1', async (doc) => {
          await doc.fonts.ready;
          const body = doc.defaultView.getComputedStyle(doc.body);
          const face = [...doc.fonts].find((font) => font.family.replace(/"/g, '') === 'Open Dyslexic');
          return { background: body.backgroundColor, family: body.fontFamily, size: doc.defaultView.getComputedStyle(doc.querySelector('p')).fontSize, font: face?.status };
        }),
      (style) => style.font === 'loaded',
    );
    assert.deepEqual(styled, { background: 'rgb(248, 241, 227)', family: '"Open Dyslexic"', size: '25.6px', font: 'loaded' });
  });

  it('opens an EPUB from the file cache when its host cannot be reached', async () => {
    // A content address of the product's (the local content service's port) with nothing listening
    // behind it: the book can only come from disk.
    const address = 'http://localhost:4300/fixtures/eight-chapters.epub';
    const bytes = Buffer.from(await (await fetch(`${servers.urls.content}/fixtures/eight-chapters.epub`)).arrayBuffer());
    const folder = join(shell.home, 'data', 'com.lumenleaf.nativeapp', 'lumenleaf');
    mkdirSync(folder, { recursive: true });
    writeFileSync(join(folder, 'eight-chapters.epub'), bytes);

    await shell.driver.get(`${PAGE_ORIGIN}/dev/reader?loader=1&file=${encodeURIComponent(address)}`);
    await shell.driver.wait(until.elementLocated(By.css('[data-testid="epub-viewer"][data-state="initialised"]')), 30_000);
    assert.equal(await shell.driver.findElement(By.css('[data-testid="reader-harness"]')).getAttribute('data-handed-over'), 'bytes');
    assert.equal(await inSection('Chapter 1', (doc) => doc.querySelector('h1').textContent), 'Chapter 1');
  });

  it('opens the page of an address under a saved style at that page, and reopens its place at the same pages', async () => {
    const style = '&epubMode=sepia&epubFont=Open%20Dyslexic&epubFontSize=1.6';
    const book = encodeURIComponent(`${servers.urls.content}/fixtures/long-chapters.epub`);
    /** Opens the book and gives the place saved once it shows and its pages are known. */
    const openAt = async (query) => {
      await shell.driver.get(`${PAGE_ORIGIN}/dev/reader?bytes=1&file=${book}${style}${query}`);
      await shell.driver.wait(until.elementLocated(By.css('[data-testid="epub-viewer"][data-state="initialised"]')), 30_000);
      const saved = async () => {
        const answer = await shell.inPage(() => {
          const { viewState, numPages } = window.__LMF_READER_STORE__.getState().ReaderState.readerData;
          return { location: viewState.location, start: viewState.pageNumberStart, end: viewState.pageNumberEnd, numPages };
        });
        assert.equal(answer.ok, true, answer.error);
        return answer.value;
      };
      await waitFor(saved, (state) => state.numPages > 100 && state.location?.startsWith('epubcfi('));
      // The save follows the last report by 300 ms.
      await sleep(800);
      return saved();
    };
    const opened = await openAt('&p=70');
    assert.ok(opened.start <= 69 && opened.end >= 69, `page 70 is shown: ${JSON.stringify(opened)}`);
    let place = opened;
    for (let reopening = 1; reopening <= 2; reopening++) {
      const again = await openAt(`&saved=${encodeURIComponent(place.location)}`);
      assert.deepEqual(again, place, `reopening ${reopening} shows the same pages`);
      place = again;
    }
  });
});
