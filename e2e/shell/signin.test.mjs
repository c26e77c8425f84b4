// Signing in to the real shell: the system browser is a scripted handler of http addresses registered
// through the desktop's XDG files (test-browser.ts), which completes the accounts server's pages over
// HTTP and opens the callback with xdg-open, so a second start of the program hands it to the first.
// The page's build talks to the accounts server, the API and the content service on their default ports
// (4302, 4301, 4300), so every test that needs a signed-in library in the real shell lives in this file:
// signing in and out, a reader link, a note typed as the window closes, the dictionary in the reader,
// closing the window over a cloud's unsaved edit, a learner's assessment tiles and pages, adding own
// content, the tours, and taking an attempt.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { readdirSync, readFileSync, writeFileSync, existsSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { execFile } from 'node:child_process';
import { setTimeout as sleep } from 'node:timers/promises';
import { promisify } from 'node:util';
import { after, before, describe, it } from 'node:test';
import { By, until as untilElement } from 'selenium-webdriver';
import { desktop, pixel } from './desktop.mjs';
import { desktopEnv, freshHome, PAGE_ORIGIN, startBus, startShell, useBrowser } from './harness.mjs';
import { drag } from './pointer.mjs';
import { startLocalServers } from './servers.mjs';
import { until } from './until.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const top = resolve(here, '../..');
const PASSWORD = process.env.LMF_DEMO_PASSWORD || 'lumenleaf-demo';
const SAM = 'sam.lee@riverbend.example';
const AVA = 'ava.patel@riverbend.example';
const TESSA = 'tessa.morgan@riverbend.example';
const AUTHORITY = 'http://localhost:4302';
const STORED_USER = `oidc.user:${AUTHORITY}:lumenleaf-native`;

function installTestBrowser(home) {
  const loader = join(top, 'node_modules/tsx/dist/loader.mjs');
  useBrowser(home, `${process.execPath} --import ${loader} ${join(here, 'test-browser.ts')} %u`);
}

const browserLog = (home) => (existsSync(join(home, 'test-browser.log')) ? readFileSync(join(home, 'test-browser.log'), 'utf8').trim().split('\n') : []);
const actAs = (home, email) => writeFileSync(join(home, 'test-browser-user.json'), JSON.stringify({ email, password: PASSWORD }));

const pageText = async (shell, selector) => (await shell.inPage((s) => document.querySelector(s)?.textContent ?? null, selector)).value;
/** Counts in the page, not through the driver: an element leaving while the driver makes its handle fails the find. */
const countInPage = async (shell, xpath) =>
  (await shell.inPage((x) => document.evaluate(`count(${x})`, document, null, XPathResult.NUMBER_TYPE, null).numberValue, xpath)).value;

/** A session bus and the local servers on the page build's ports, with the test browser signing in as `email`. */
async function startSuite(home, email) {
  const bus = await startBus();
  process.env.DBUS_SESSION_BUS_ADDRESS = bus.address;
  try {
    const servers = await startLocalServers({ ports: { accounts: 4302, api: 4301, content: 4300 } });
    installTestBrowser(home);
    actAs(home, email);
    return { bus, servers };
  } catch (error) {
    bus.stop(); // a bus left running would hold the file's process open
    throw error;
  }
}

async function stopSuite({ shell, servers, bus }) {
  await shell?.stop();
  await servers?.stop();
  bus?.stop();
}

/** A new run of the program offers the tours first, in a card of its own over the list's corner: "Not now". */
async function declineTourOffer(shell) {
  const notNow = "//*[@role='dialog']//button[normalize-space()='Not now']";
  await (await until('the tour offer', async () => (await shell.driver.findElements(By.xpath(notNow)))[0])).click();
  await until('the tour offer gone', async () => (await countInPage(shell, notNow)) === 0);
}

describe('signing in to the real shell', { timeout: 180_000 }, () => {
  let servers;
  let bus;
  let shell;
  const home = freshHome();
  const stats = (email) => servers.control(`/control/accounts/stats?email=${email}`);

  before(async () => {
    ({ bus, servers } = await startSuite(home, SAM));
    // Short tokens, so the renewal is seen within the test.
    await servers.control('/control/accounts/lifetimes', { method: 'PUT', body: { email: SAM, accessTokenSeconds: 63 } });
  });
  after(() => stopSuite({ shell, servers, bus }));

  /** A new run of the program, still signed in, then the atlas's page 3 opened by a link given to xdg-open; answers the cloud and book ids. */
  const restartAtAtlasPageThree = async () => {
    await shell.stop();
    shell = await startShell({ home });
    const ids = await until('the library', async () =>
      (
        await shell.inPage(() => {
          const card = document.querySelector('section[data-cloud-id][aria-label="Year 9 English"]');
          const tile = card?.querySelector('button[aria-label="The River Atlas"]')?.closest('[data-book-id]');
          return tile ? { cloud: card.dataset.cloudId, book: tile.dataset.bookId } : null;
        })
      ).value,
    );
    await promisify(execFile)('xdg-open', [`lumenleaf:///read/${ids.cloud}/${ids.book}?p=3`], { env: desktopEnv(shell) });
    return ids;
  };

  it('signs a new user in through the system browser and renews the tokens', async () => {
    shell = await startShell({ home });
    await until('the signed-in library', async () => (await pageText(shell, '[data-testid=signed-in-user]')) === 'Sam Lee');
    assert.deepEqual(browserLog(home), ['/auth -> /authentication/callback']);
    assert.equal(await shell.driver.getTitle(), 'Lumenleaf App | Home');
    await until('a renewal', async () => (await stats(SAM)).refreshGrants >= 1, 15_000);
    assert.equal((await stats(SAM)).refreshReuse, 0);
    await shell.stop();
  });

  it('stays signed in across a restart without the browser', async () => {
    shell = await startShell({ home });
    await until('the signed-in library', async () => (await pageText(shell, '[data-testid=signed-in-user]')) === 'Sam Lee');
    assert.equal(browserLog(home).length, 1);
    // Make the stored token an expired one for the next start.
    await shell.inPage((key) => {
      const user = JSON.parse(localStorage.getItem(key));
      localStorage.setItem(key, JSON.stringify({ ...user, expires_at: Math.floor(Date.now() / 1000) - 3600 }));
    }, STORED_USER);
    await shell.stop();
  });

  it('starts offline from the last sign-in while the accounts server is down', async () => {
    await servers.control('/control/services/accounts/stop', { method: 'POST' });
    shell = await startShell({ home });
    await until('the session-expired dialog', async () => (await pageText(shell, '[role=alertdialog] h2')) === 'Your session has expired.');
    await until('the stored user', async () => (await pageText(shell, '[data-testid=signed-in-user]')) === 'Sam Lee').catch(async (error) => {
      // What the window showed instead, for the log.
      throw new Error(`${error.message}; the page showed: ${(await pageText(shell, 'body'))?.slice(0, 600)}`);
    });
    await shell.driver.findElement(By.xpath("//button[normalize-space()='Continue working']")).click();
    await servers.control('/control/services/accounts/start', { method: 'POST' });
    await shell.inPage(() => window.dispatchEvent(new Event('online')));
    await until('the renewed token', async () => {
      const { value } = await shell.inPage((key) => JSON.parse(localStorage.getItem(key)).expires_at, STORED_USER);
      return value > Date.now() / 1000;
    });
    assert.equal((await stats(SAM)).refreshReuse, 0);
  });

  it('signs out through the system browser, and the next user signs in', async () => {
    actAs(home, AVA);
    await shell.driver.findElement(By.css('button[aria-label="Account menu"]')).click();
    await until('the account menu', async () => (await shell.inPage(() => [...document.querySelectorAll('button')].some((b) => b.textContent === 'Logout'))).value);
    await shell.driver.findElement(By.xpath("//button[normalize-space()='Logout']")).click();
    await until('the next user', async () => (await pageText(shell, '[data-testid=signed-in-user]')) === 'Ava Patel');
    assert.deepEqual(browserLog(home).slice(1), ['/session/end -> /logout', '/auth -> /authentication/callback']);
  });

  it('opens a reader link given to xdg-open at its page, and the shell keeps no copy of it', async () => {
    const ids = await restartAtAtlasPageThree();
    const centredPage = async () =>
      (
        await shell.inPage(() => {
          const middle = window.innerWidth / 2;
          for (const cell of document.querySelectorAll('[data-pagenumber]')) {
            const box = cell.getBoundingClientRect();
            if (box.left <= middle && box.right >= middle && cell.querySelector('.textLayer')) return Number(cell.dataset.pagenumber);
          }
          return null;
        })
      ).value;
    await until('page 3 of the book', async () => (await centredPage()) === 3);
    assert.equal(new URL(await shell.driver.getCurrentUrl()).pathname, `/read/${ids.cloud}/${ids.book}`);
    assert.deepEqual(await shell.invoke('get_pending_deep_link', {}), { ok: true, value: null });
  });

  it('copies the link to the page being read onto the system clipboard', async () => {
    // Still on page 3 of the book the link opened; the window is too narrow to pin the bars, so a tap
    // on the page brings them out.
    const ids = await shell.inPage(() => {
      const [, , cloud, book] = window.location.pathname.split('/');
      return { cloud, book };
    });
    await until('the place saved', async () => (await shell.inPage(() => new URLSearchParams(window.location.search).get('p'))).value === '3');
    await shell.driver.findElement(By.css('#clickaway-listener')).click();
    // Pressed once the bar has slid in far enough to take the click.
    await until('the copy button pressed', async () => {
      const [copy] = await shell.driver.findElements(By.css('button[aria-label="Copy link to this page"]'));
      return copy?.click().then(() => true, () => false);
    });
    await until('the toast', async () => (await pageText(shell, '#centered-toast-root'))?.includes('copied'));
    const { stdout } = await promisify(execFile)('xclip', ['-selection', 'clipboard', '-o'], { env: desktopEnv(shell) });
    assert.equal(stdout, `https://app.lumenleaf.example/read/${ids.value.cloud}/${ids.value.book}?p=3`);
  });

  it('sends a note typed just before the window closes', async () => {
    // Still on page 3 of the book, signed in as Ava: a drag over a line opens the card, green makes the highlight.
    const line = await until('a line of page 3', async () =>
      (
        await shell.inPage(() => {
          const span = [...document.querySelectorAll('[data-pagenumber="3"] .textLayer span')].find((s) => (s.textContent ?? '').trim().length > 12);
          const box = span?.getBoundingClientRect();
          return box ? { x: box.left, y: box.top + box.height / 2, width: box.width } : null;
        })
      ).value,
    );
    await drag(shell, { x: line.x + 1, y: line.y }, { x: line.x + line.width * 0.6, y: line.y }, 250);
    const green = await shell.driver.wait(untilElement.elementLocated(By.css('#annotation-popover button[aria-label="Highlight green"]')), 10_000);
    await green.click();
    const note = await shell.driver.wait(untilElement.elementLocated(By.css('#annotation-popover[aria-label="Highlight and note"] textarea')), 10_000);
    await note.sendKeys('Typed as the window closes');
    desktop(shell, shell.shellPid(), 'close');
    assert.equal(await shell.exitCode(), 0);
    const updates = await servers.control('/control/requests?service=api&path=/api/v14/update/annotation&method=PUT');
    assert.ok(
      updates.some((request) => JSON.parse(request.body ?? '{}').text === 'Typed as the window closes'),
      `the note reached the server (${updates.map((request) => request.body).join(' | ')})`,
    );
  });

  it("shows the dictionary's first part before the last has arrived, on the direct road", async () => {
    // The program was closed by the last test: a new run, still signed in, opened at page 3 by a link.
    // The closed run's display goes first, or it would keep this file's process alive.
    await restartAtAtlasPageThree();
    const lastLine = async () =>
      (
        await shell.inPage(() => {
          const span = [...document.querySelectorAll('[data-pagenumber="3"] .textLayer span')].filter((s) => /\w+ \w+ \w+/.test(s.textContent ?? '')).at(-1);
          const box = span?.getBoundingClientRect();
          return box && box.width > 0 ? { x: box.left, y: box.top + box.height / 2, width: box.width } : null;
        })
      ).value;
    await servers.control('/control/dictionary', { method: 'POST', body: { pauseMs: 4000, breakAfter: null } });
    // The last line of the page (the first carries the last test's highlight). The page may still be
    // settling at the link's place: drag until the card offers Define, each time from nothing selected.
    const define = await until('Define on the card', async () => {
      await shell.inPage(() => window.getSelection()?.removeAllRanges());
      const now = await lastLine();
      if (!now) return undefined;
      await drag(shell, { x: now.x + 1, y: now.y }, { x: now.x + now.width * 0.5, y: now.y }, 250);
      await sleep(500);
      return (await shell.driver.findElements(By.css('#annotation-popover button[aria-label="Define"]')))[0];
    }, 20_000);
    const query = (await shell.inPage(() => window.getSelection()?.toString().trim())).value;
    assert.ok(query.length > 3, `the drag selected words (${JSON.stringify(query)})`);
    await define.click();

    // The answer comes in three parts four seconds apart: the words, their meaning, an example.
    const definition = async () => (await shell.inPage(() => document.querySelector('[data-definition]')?.textContent ?? null)).value;
    const first = await until('the first part shown', async () => {
      const text = await definition();
      return text && text.trim() !== '' ? text : undefined;
    }, 20_000);
    assert.equal(first.trim(), query, 'the first part alone');
    const whole = await until('the whole definition', async () => {
      const text = await definition();
      return text?.includes('Example') ? text : undefined;
    }, 30_000);
    assert.match(whole, /1\. \(noun\)/);
    await servers.control('/control/dictionary', { method: 'POST', body: { pauseMs: 0, breakAfter: null } });
  });
});

describe("closing the real shell's window over a cloud's Edit", { timeout: 180_000 }, () => {
  let servers;
  let bus;
  const home = freshHome();
  const shots = freshHome();

  before(async () => ({ bus, servers } = await startSuite(home, TESSA)));
  after(() => stopSuite({ servers, bus }));

  /** The teacher's library in a new shell, with the Edit dialog of Year 9 English open; answers a spot of the dialog's own background. */
  async function editingEnglish() {
    const shell = await startShell({ home });
    try {
      return { shell, ...(await openEdit(shell)) };
    } catch (error) {
      // A shell left running would take the next start of the same folders as a second instance.
      await shell.stop();
      throw error;
    }
  }

  async function openEdit(shell) {
    const menu = 'button[aria-label="Actions for Year 9 English"]';
    const edit = By.xpath("//*[@role='menuitem' and normalize-space()='Edit']");
    await until('the library', async () => (await shell.inPage((s) => !!document.querySelector(s), menu)).value);
    await declineTourOffer(shell);
    // The driver clicks where the button was before its own scroll, and the list may still be laying out
    // what the first sync brought: the button is brought to the middle and given a frame to settle, and
    // pressed again, as a user would, if no menu opened.
    await until('the actions menu', async () => {
      await shell.inPage(
        (s) =>
          new Promise((settled) => {
            document.querySelector(s).scrollIntoView({ block: 'center' });
            requestAnimationFrame(() => requestAnimationFrame(settled));
          }),
        menu,
      );
      await shell.driver.findElement(By.css(menu)).click();
      return shell.driver.wait(untilElement.elementLocated(edit), 2000).then(
        () => true,
        () => false,
      );
    }, 20000, 0);
    await shell.driver.findElement(edit).click();
    const title = await shell.driver.wait(untilElement.elementLocated(By.css('[role=dialog] input[placeholder="Name *"]')), 10000);
    const spot = (
      await shell.inPage(() => {
        const box = document.querySelector('[role=dialog]').getBoundingClientRect();
        return { x: Math.round(box.left + 8), y: Math.round(box.top + 8) };
      })
    ).value;
    return { title, spot };
  }

  it('asks first when the form holds changes; staying keeps the window, and leaving ends it', async () => {
    const { shell, title, spot } = await editingEnglish();
    try {
      await title.sendKeys(' and Drama');
      const pid = await shell.leaveToUser();
      const at = (name) => {
        desktop(shell, pid, 'shot', join(shots, name));
        return pixel(join(shots, name), spot.x, spot.y);
      };
      const open = at('open.ppm');
      // WebKit's prompt dims the whole window behind it, the dialog's white with it.
      const prompted = () => until('the prompt', () => at('prompt.ppm').every((value, i) => value < open[i] - 60), 15000, 100);

      desktop(shell, pid, 'close');
      await prompted();
      desktop(shell, pid, 'key', 'Escape');
      await until('the prompt gone', () => at('stayed.ppm').every((value, i) => value === open[i]), 10000, 100);
      assert.doesNotThrow(() => process.kill(pid, 0), 'the shell runs on');

      desktop(shell, pid, 'close');
      await prompted();
      desktop(shell, pid, 'key', 'Return');
      assert.equal(await shell.exitCode(), 0);
    } finally {
      await shell.stop();
    }
  });

  it('closes at once over an Edit without changes', async () => {
    const { shell } = await editingEnglish();
    try {
      const pid = await shell.leaveToUser();
      desktop(shell, pid, 'close');
      assert.equal(await shell.exitCode(), 0);
      assert.doesNotMatch(shell.stderr(), /\[window\]/);
    } finally {
      await shell.stop();
    }
  });
});

describe("a learner's assessment tiles in the real shell", { timeout: 180_000 }, () => {
  let servers;
  let bus;
  let shell;
  const home = freshHome();
  const PERSUASIVE_TILE = '[data-assessment-id] [role=link][aria-label^="Persuasive Writing"]';
  const tileName = async () => (await shell.inPage((s) => document.querySelector(s)?.getAttribute('aria-label') ?? null, PERSUASIVE_TILE)).value;

  before(async () => ({ bus, servers } = await startSuite(home, SAM)));
  after(() => stopSuite({ shell, servers, bus }));

  it("reads the tile's attempts through the shell, gives \"Status unavailable\" on a refusal, and opens the assessment with its origin entry", async () => {
    shell = await startShell({ home });
    await until('the tile with its status', async () => (await tileName()) === 'Persuasive Writing, In progress, Continue assessment');
    // Two standalone tiles and the group's two tasks.
    const searches = await until('every tile read', async () => {
      const seen = await servers.control('/control/requests?service=api&path=/api/ab/wc/attempt/search');
      return seen.length >= 4 && seen;
    });
    // Sent by the shell's HTTP bridge, not the web view: no page origin, and asking for JSON.
    for (const search of searches) {
      assert.equal(search.headers.origin, undefined);
      assert.equal(search.headers.accept, 'application/json');
    }

    // A refusal, three times (the cache's two retries), each time the tile is shown again.
    await servers.control('/control/scripts', { method: 'POST', body: { service: 'api', path: '/api/ab/wc/attempt/search', status: 403, body: { result: null, error: 'forbidden' } } });
    await shell.inPage(() => document.querySelector('button[aria-label="Refresh clouds and content"]').click());
    const card = 'section[data-cloud-id][aria-label="Year 9 English"] button[aria-expanded]';
    await shell.inPage((s) => document.querySelector(s).click(), card);
    await until('the card closed', async () => (await tileName()) === null);
    await shell.inPage((s) => document.querySelector(s).click(), card);
    await until('the unavailable status', async () => (await tileName()) === 'Persuasive Writing, Status unavailable, Status unavailable', 20_000);
    await servers.control('/control/scripts', { method: 'DELETE' });

    await declineTourOffer(shell);
    await shell.driver.findElement(By.css(PERSUASIVE_TILE)).click();
    await until('the assessment route', async () => new URL(await shell.driver.getCurrentUrl()).pathname.startsWith('/assessment/'));
    const id = new URL(await shell.driver.getCurrentUrl()).pathname.split('/')[2];
    const entry = JSON.parse((await shell.inPage((key) => sessionStorage.getItem(key), `assessment-origin:${id}`)).value);
    assert.deepEqual(Object.keys(entry).sort(), ['cloudId', 'cloudName', 'cloudPosition', 'containerPosition', 'selectedCloudId']);
    assert.equal(entry.cloudName, 'Year 9 English');
  });
});

describe("a learner's assessment pages in the real shell", { timeout: 180_000 }, () => {
  let servers;
  let bus;
  let shell;
  const home = freshHome();
  const MISSING = '64b0000000000000000000ff';
  const RUBRIC = 'https://rubric.example/feedback-rubric';
  const goTo = (path) =>
    shell.inPage((to) => {
      history.pushState({}, '', to);
      dispatchEvent(new PopStateEvent('popstate'));
    }, path);
  const panelText = () => pageText(shell, '[data-testid="assessment-frame"] main section');

  before(async () => ({ bus, servers } = await startSuite(home, SAM)));
  after(() => stopSuite({ shell, servers, bus }));

  it("shows a refused attempt in the service's words, and trainer feedback's link reaches the browser while the window stays", async () => {
    shell = await startShell({ home });
    const tile = '[data-assessment-id] [role=link][aria-label^="Persuasive Writing"]';
    await until('the tile', async () => (await shell.inPage((s) => !!document.querySelector(s), tile)).value, 30_000);
    await declineTourOffer(shell);
    await shell.driver.findElement(By.css(tile)).click();
    await until('the assessment frame', async () => (await pageText(shell, '[data-testid="assessment-unit-line"]')) === 'ENG9-PW · Year 9 English', 20_000);
    const assessmentPath = new URL(await shell.driver.getCurrentUrl()).pathname;
    const assessmentId = assessmentPath.split('/')[2];

    await servers.control('/control/scripts', { method: 'POST', body: { service: 'api', path: `/api/ab/wc/attempt/${MISSING}`, status: 404, body: { error: 'x', error_description: 'No such attempt' } } });
    await goTo(`/attempt/${MISSING}`);
    await until('the refusal', async () => (await panelText()) === 'Failed to load attempt: Attempt API request failed (404): No such attempt', 30_000);

    const { accessToken } = await servers.control('/control/tokens', { method: 'POST', body: { email: SAM } });
    const search = `/api/ab/wc/attempt/search`;
    const read = await fetch(`${servers.urls.api}${search}?assessmentId=${assessmentId}`, { headers: { Authorization: `Bearer ${accessToken}` } });
    const attempts = (await read.json()).result;
    const graded = { ...attempts[0], submitted: true, isMarkingComplete: true, notes: `<p>Well argued.</p><script>document.title = "ran"</script><a href="${RUBRIC}">rubric</a>` };
    await servers.control('/control/scripts', { method: 'POST', body: { service: 'api', path: search, status: 200, body: { result: [graded] } } });
    // A new load of the page, so that the attempts are read again rather than taken from this run's cache.
    await shell.driver.get(`${PAGE_ORIGIN}${assessmentPath}`);
    const feedbackButton = 'button[aria-label="Trainer feedback"]';
    await until('the feedback action', async () => (await shell.inPage((s) => !!document.querySelector(s), feedbackButton)).value, 20_000);
    await shell.driver.findElement(By.css(feedbackButton)).click();
    const link = await shell.driver.wait(untilElement.elementLocated(By.css('[data-testid="trainer-feedback"] a')), 10_000);
    const before = await shell.driver.getCurrentUrl();
    await link.click();
    await until('the rubric in the browser', async () => browserLog(home).some((line) => line.includes('/feedback-rubric')), 15_000);
    assert.equal(await shell.driver.getCurrentUrl(), before, 'the window stays on the assessment');
    assert.notEqual(await shell.driver.getTitle(), 'ran');
    await servers.control('/control/scripts', { method: 'DELETE' });
  });
});

describe('adding own content in the real shell', { timeout: 240_000 }, () => {
  let servers;
  let bus;
  let shell;
  const home = freshHome();

  before(async () => ({ bus, servers } = await startSuite(home, TESSA)));
  after(() => stopSuite({ shell, servers, bus }));

  const click = async (xpath) => {
    const element = await shell.driver.wait(untilElement.elementLocated(By.xpath(xpath)), 15000);
    await shell.driver.executeScript('arguments[0].scrollIntoView({ block: "center" })', element);
    await shell.driver.wait(untilElement.elementIsEnabled(element), 15000);
    await element.click();
  };
  const button = (name) => `//button[normalize-space()='${name}']`;
  const stepShown = (title) => until(`the step ${title}`, async () => (await pageText(shell, '[role=dialog] h2')) === title, 20_000);

  it('sends a PDF chosen through the file input byte for byte, with its page drawn as thumbnail; the terms link goes to the browser', async () => {
    const bytes = Buffer.from(await (await fetch(`${servers.urls.content}/fixtures/reader-sample.pdf`)).arrayBuffer());
    const file = join(home, 'field trip.pdf');
    writeFileSync(file, bytes);

    shell = await startShell({ home });
    // The first load's refresh veils the list, and a press on it does nothing until it is done.
    const ready = () => !!document.querySelector('section[aria-label="Year 9 English"]') && document.getElementById('scroll-container')?.getAttribute('aria-busy') === 'false';
    await until('the library', async () => (await shell.inPage(ready)).value);
    await declineTourOffer(shell);
    await click("//section[@aria-label='Year 9 English']//button[normalize-space()='Add content']");
    await stepShown('Content Type');
    await click(button('PDF / EPUB'));
    await stepShown('Upload Content');
    await shell.driver.findElement(By.css('[role=dialog] input[type=file]')).sendKeys(file);
    await click(button('Next'));
    await stepShown('Select Thumbnail');
    await until('page 1 drawn', async () => (await shell.inPage(() => document.querySelector('[role=dialog] img[alt="Page 1"]')?.src.startsWith('data:image/png') ?? false)).value, 30_000);
    const pageOne = (await shell.inPage(() => document.querySelector('[role=dialog] img[alt="Page 1"]').src)).value;
    await click(button('Next'));
    await stepShown('Content Details');
    assert.equal((await shell.inPage(() => document.querySelector('[role=dialog] input[placeholder="Title"]').value)).value, 'field trip');
    await click(button('Next'));
    await stepShown('Select Clouds');
    await click(button('Next'));
    await stepShown('Terms and Conditions');

    const library = await shell.driver.getCurrentUrl();
    await click("//a[normalize-space()='Lumenleaf Terms of Use']");
    await until('the terms in the browser', async () => browserLog(home).some((line) => line.includes('/terms-of-use')), 15_000);
    assert.equal(await shell.driver.getCurrentUrl(), library, 'the window stays on the library');
    await stepShown('Terms and Conditions');

    await click("//button[@role='checkbox']");
    await click(button('Submit'));
    await until('the new tile', async () => (await shell.inPage(() => !!document.querySelector('section[aria-label="Year 9 English"] button[aria-label="field trip"]'))).value, 30_000);

    const { accessToken } = await servers.control('/control/tokens', { method: 'POST', body: { email: TESSA } });
    const answer = await fetch(`${servers.urls.api}/api/lmf/v14/get/all`, {
      method: 'POST',
      headers: { Authorization: `Bearer ${accessToken}`, 'content-type': 'application/json' },
      body: JSON.stringify({ upToVersion: '3', bookOpts: { get: true } }),
    });
    const item = (await answer.json()).result.books.find((book) => book.title === 'field trip');
    assert.ok(Buffer.from(await (await fetch(item.downloadURI)).arrayBuffer()).equals(bytes), 'the server keeps the file byte for byte');
    const thumbnail = Buffer.from(await (await fetch(item.imageThumbnailURI)).arrayBuffer());
    assert.equal(`data:image/png;base64,${thumbnail.toString('base64')}`, pageOne);
  });
});

// Tour progress in the real shell: what was seen is there after a restart of the program, kept on this
// device and on the server; "Not now" to the first-visit offer lasts for the run only.
describe('tours in the real shell', { timeout: 180_000 }, () => {
  let servers;
  let bus;
  let shell;
  const home = freshHome();
  const NOAH = 'noah.kim@riverbend.example';
  const click = async (xpath) => (await until(xpath, async () => (await shell.driver.findElements(By.xpath(xpath)))[0])).click();
  const offerShown = async () =>
    (await shell.inPage(() => [...document.querySelectorAll('[role=dialog] h2')].some((heading) => heading.textContent === 'Take a quick tour?'))).value;
  const library = () => until('the signed-in library', async () => (await pageText(shell, 'h1')) === 'My clouds' && (await pageText(shell, '[data-testid=signed-in-user]')) === 'Noah Kim');
  const openToursList = async () => {
    await shell.driver.findElement(By.css('button[aria-label="Account menu"]')).click();
    await click("//button[normalize-space()='Tours']");
    await until('the tours list', async () => (await pageText(shell, '[role=dialog] h2')) === 'Tours');
  };
  const seenSearch = async () =>
    (
      await shell.inPage(() =>
        [...document.querySelectorAll('[role=dialog] li')].some((row) => row.textContent.startsWith('Search') && row.querySelector('[aria-label="Seen"]')),
      )
    ).value;

  before(async () => ({ bus, servers } = await startSuite(home, NOAH)));
  after(() => stopSuite({ shell, servers, bus }));

  it('keeps what was seen across a restart, while "Not now" holds only for the run', async () => {
    shell = await startShell({ home });
    await library();
    await until('the offer', offerShown);
    await click("//button[normalize-space()='Not now']");
    await until('the offer gone', async () => !(await offerShown()));

    await openToursList();
    await shell.driver.findElement(By.css('button[aria-label="Start: Search"]')).click();
    await until('the search card', async () => (await pageText(shell, '[role=dialog][data-tour-ui] h2')) === 'Step 1 of 1: Find a book or cloud');
    await click("//*[@role='dialog' and @data-tour-ui]//button[normalize-space()='Done']");
    await until('the tour saved on the server', async () => {
      const writes = await servers.control('/control/requests?service=api&method=PUT&path=/api/v14/update/app_state');
      return writes.some((write) => JSON.parse(write.body)[0]?.state?.pieces?.['library.search']?.finished);
    });

    // Loading the page again in the same run: still not now.
    await shell.driver.get(`${PAGE_ORIGIN}/`);
    await library();
    await sleep(1_000);
    assert.equal(await offerShown(), false);
    await shell.stop();

    shell = await startShell({ home });
    await library();
    await until('the offer again', offerShown);
    const device = await shell.inPage(() => Object.keys(localStorage).filter((key) => key.startsWith('lumenleaf.tours.')));
    assert.equal(device.value.length, 1);
    await click("//button[normalize-space()='Not now']");
    await openToursList();
    await until('the search piece ticked as seen', seenSearch);
  });

  it('points the reader tour\'s first card at the top bar of a book', async () => {
    await click("//*[@role='dialog']//button[normalize-space()='Close' or @aria-label='Close']");
    await until('the tours list closed', async () => (await pageText(shell, '[role=dialog] h2')) !== 'Tours');
    await click("//button[@aria-label='The River Atlas']");
    await until('the book\'s first page', async () => (await shell.inPage(() => !!document.querySelector('[data-pagenumber="1"] .textLayer span'))).value, 30_000);
    await click("//button[@aria-label='Help and tours']");
    await click("//*[@role='menuitem' and normalize-space()='Tour of the reader']");
    await until('the toolbars card', async () => /^Step 1 of \d+: Toolbars$/.test((await pageText(shell, '[role=dialog][data-tour-ui] h2')) ?? ''));
    let last;
    const placed = await until('the card beside the bar', async () => {
      const { value } = await shell.inPage(() => {
        const bar = document.querySelector('[data-tour~="reader.topBar"]')?.getBoundingClientRect();
        const card = document.querySelector('[role=dialog][data-tour-ui]')?.getBoundingClientRect();
        // Measured off screen first, then placed.
        return bar && card && card.top >= 0 ? { barBottom: bar.bottom, cardTop: card.top } : null;
      });
      last = value ?? last;
      // Below the bar, 12 px from the cut-out 8 px around it, once the card has slid in.
      return value && Math.abs(value.cardTop - (value.barBottom + 8 + 12)) <= 1 ? value : null;
    }, 5_000).catch(() => assert.fail(`the card beside the bar: ${JSON.stringify(last)}`));
    assert.ok(placed);
  });
});

// Taking an attempt in the real shell: the answers autosave through the shell's HTTP bridge, backups
// land in the download folder (a second one of the day beside the first) and restore through the file
// input, and an offline document goes up byte for byte.
describe('taking an attempt in the real shell', { timeout: 240_000 }, () => {
  let servers;
  let bus;
  let shell;
  const home = freshHome();
  const demoId = (name) => createHash('sha256').update(`lumenleaf-demo:${name}`).digest('hex').slice(0, 24);
  const DRAFT = demoId('attempt:sam-persuasive-2');
  const TITLE = demoId('element:pw-title');
  const titleInput = `[data-content-id="${TITLE}"] input`;

  before(async () => ({ bus, servers } = await startSuite(home, SAM)));
  after(() => stopSuite({ shell, servers, bus }));

  const storedAttempt = async () => {
    const { accessToken } = await servers.control('/control/tokens', { method: 'POST', body: { email: SAM } });
    const answer = await fetch(`${servers.urls.api}/api/ab/wc/attempt/${DRAFT}`, { headers: { Authorization: `Bearer ${accessToken}` } });
    return (await answer.json()).result;
  };
  const storedTitle = async () => (await storedAttempt()).answers.find((answer) => answer.contentId === TITLE)?.answer;
  const formValue = async () => (await shell.inPage((s) => document.querySelector(s)?.value ?? null, titleInput)).value;

  async function openDraft() {
    await shell.driver.get(`${PAGE_ORIGIN}/attempt/${DRAFT}`);
    await until('the form with its answers', async () => (await shell.inPage(() => !!document.querySelector('[data-answer-loaded="true"]'))).value, 30_000);
  }

  it('autosaves an answer, keeps two backups of a day and restores one through the file input', async () => {
    shell = await startShell({ home });
    await until('the library', async () => (await shell.inPage(() => !!document.querySelector('section[aria-label="Year 9 English"]'))).value, 30_000);
    await declineTourOffer(shell);
    await openDraft();

    const input = await shell.driver.findElement(By.css(titleInput));
    await input.sendKeys(' from the shell');
    await until('the answer saved', async () => (await storedTitle()) === 'Four days, better learning from the shell', 15_000);

    // Two backups of one day: the second lands beside the first, which stays as it was.
    for (let time = 0; time < 2; time++) {
      await shell.driver.findElement(By.css('button[aria-label="Backup options"]')).click();
      await (await shell.driver.wait(untilElement.elementLocated(By.xpath("//*[@role='menuitem'][normalize-space()='Download backup']")), 10_000)).click();
      await until('the menu closed', async () => (await countInPage(shell, "//*[@role='menuitem']")) === 0);
    }
    const day = `assessment-backup-${new Date().toISOString().slice(0, 10)}`;
    const folders = [home, join(home, 'Downloads')];
    const backups = await until('two backups of the day', async () => {
      const found = folders.flatMap((folder) => (existsSync(folder) ? readdirSync(folder).filter((name) => name.startsWith(day)).map((name) => join(folder, name)) : []));
      return found.length === 2 && found.sort();
    });
    assert.deepEqual(backups.map((path) => path.split('/').at(-1)), [`${day} (1).json`, `${day}.json`]);
    const backup = JSON.parse(readFileSync(backups[1], 'utf8'));
    const title = backup.answers.find((answer) => answer.contentId === TITLE);
    assert.equal(title.answer, 'Four days, better learning from the shell');

    // The learner edits the file and restores it through the file input.
    title.answer = 'Restored in the shell';
    const edited = join(home, 'edited backup.json');
    writeFileSync(edited, JSON.stringify(backup));
    await shell.driver.findElement(By.css('[data-testid="backup-file-chooser"]')).sendKeys(edited);
    await (await shell.driver.wait(untilElement.elementLocated(By.xpath("//*[@role='dialog']//button[normalize-space()='Restore Backup']")), 10_000)).click();
    await (await shell.driver.wait(untilElement.elementLocated(By.xpath("//*[@role='dialog']//button[normalize-space()='Yes, Restore Backup']")), 10_000)).click();
    await until('the form restored', async () => (await formValue()) === 'Restored in the shell');
    await until('the restored answer saved', async () => (await storedTitle()) === 'Restored in the shell', 15_000);
  });

  it('uploads an offline PDF byte for byte', async () => {
    const bytes = Buffer.from(await (await fetch(`${servers.urls.content}/fixtures/reader-sample.pdf`)).arrayBuffer());
    const file = join(home, 'completed essay.pdf');
    writeFileSync(file, bytes);
    await openDraft();
    await shell.driver.findElement(By.css('[role=tab][aria-label="Offline document"]')).click();
    await shell.driver.findElement(By.css('[data-testid="completed-documents-input"]')).sendKeys(file);
    await until('the completed document listed', async () => (await pageText(shell, '[data-testid="completed-document"]'))?.includes('completed essay.pdf'), 20_000);
    const attempt = await until('the document stored', async () => {
      const stored = await storedAttempt();
      return stored.completedOfflineDocuments?.length === 1 && stored;
    });
    const [completed] = attempt.completedOfflineDocuments;
    assert.equal(completed.fileName, 'completed essay.pdf');
    const doc = attempt.uploadDocs.find((each) => each.id === completed.uploadId);
    assert.ok(Buffer.from(await (await fetch(doc.presignedURL)).arrayBuffer()).equals(bytes), 'the service keeps the file byte for byte');
  });
});
