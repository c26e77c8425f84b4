// Assessments on the library in Chromium against the local servers: a learner's tiles with their
// statuses and scores, a teacher's tiles that read no attempts, group blocks (paged, failing, retried),
// the details dialog with its sanitised HTML, opening an assessment with its origin entry, and the
// teacher's class progress with its figures, filters, Start marking and failures. The page runs in the
// shell double, its requests leaving through the shell's HTTP command, where a refusal reaches the reads
// as the transport's error; chosen faults are answered there, so the shared servers stay as they are.
import { demoId, seedAssessedClass } from '@lumenleaf/servers';
import type { Page } from '@playwright/test';
import { expect, test, type ServersClient } from '../harness/fixtures';
import { serversOfTheirOwn } from '../harness/ownServers';
import { startSignedIn, withFileCache, withNativeHttp, withShellDouble } from '../harness/session';

const TESSA = 'tessa.morgan@riverbend.example';
const SAM = 'sam.lee@riverbend.example';
const AVA = 'ava.patel@riverbend.example';
const PERSUASIVE = demoId('assessment:Persuasive Writing');
const GROUP = demoId('assessment-group:novel-study');
const CHARACTER_MAP = demoId('assessment:Character Map');
const BOOK_REVIEW = demoId('assessment:Book Review');
const ENGLISH = demoId('cloud:Year 9 English');
const SAM_ID = demoId(`user:${SAM}`);
const SEARCH = '/api/lmf/v14/search/advanced/assessment';
const member = (id: string) => ({ id, assessmentGroupId: GROUP, deleted: false, lifecycleStatus: 'published' });

type Chosen = NonNullable<Parameters<typeof withNativeHttp>[2]>;

/** The library in the shell double; answers the page's API requests with `chosen` where it gives one. */
async function openLibrary(page: Page, servers: ServersClient, email: string, chosen?: Chosen) {
  await withShellDouble(page);
  const sent = await withNativeHttp(page, undefined, chosen);
  await withFileCache(page);
  await startSignedIn(page, servers, email);
  await page.goto('/');
  await expect(page.getByRole('heading', { name: 'My clouds' })).toBeVisible();
  return { sentTo: (path: string) => sent.filter((url) => url.pathname.startsWith(path)) };
}

const json = (body: unknown, status = 200) => new Response(JSON.stringify(body), { status, headers: { 'Content-Type': 'application/json' } });

const card = (page: Page, name: string) => page.getByRole('region', { name, exact: true });
const assessments = (page: Page) => card(page, 'Year 9 English').getByRole('region', { name: 'Assessments', exact: true });
const tile = (page: Page, id: string) => assessments(page).locator(`[data-assessment-id="${id}"]`);


test('a learner sees each tile’s status and score, and a tile opens its assessment with the origin entry', async ({ page, servers }) => {
  await openLibrary(page, servers, SAM);
  await expect(assessments(page)).toBeVisible();
  await expect(assessments(page).getByRole('heading', { level: 3 })).toHaveText('Assessments (3)');
  await expect(tile(page, PERSUASIVE).getByRole('link')).toHaveAccessibleName('Persuasive Writing, In progress, Continue assessment');
  await expect(assessments(page).getByRole('link', { name: /^Character Map, Submitted, Awaiting marking$/ })).toContainText('Task 1');
  await expect(assessments(page).getByRole('link', { name: /^Book Review, Not started, Ready to start$/ })).toContainText('Task 2');

  await tile(page, PERSUASIVE).getByRole('link').click();
  await expect(page).toHaveURL(new RegExp(`/assessment/${PERSUASIVE}$`));
  const entry = await page.evaluate((key) => JSON.parse(sessionStorage.getItem(key) ?? 'null'), `assessment-origin:${PERSUASIVE}`);
  expect(entry).toEqual({ cloudId: ENGLISH, cloudName: 'Year 9 English', containerPosition: expect.any(Number), cloudPosition: 0, selectedCloudId: null });
  await expect(page.getByTestId('assessment-unit-line')).toHaveText('ENG9-PW · Year 9 English');
});

test('a learner’s marked attempt shows its score, and attempts that cannot be read say "Status unavailable"', async ({ page, servers }) => {
  await openLibrary(page, servers, SAM, async (url, _method, send) => {
    if (url.pathname !== '/api/ab/wc/attempt/search') return undefined;
    const assessment = url.searchParams.get('assessmentId');
    if (assessment === CHARACTER_MAP) return json({ result: null, error: 'forbidden' }, 403);
    if (assessment !== PERSUASIVE) return undefined;
    const body = (await (await send()).json()) as { result: Record<string, unknown>[] };
    return json({ result: body.result.map((attempt) => ({ ...attempt, isMarkingComplete: true, submitted: true, finalGrade: 7, maxMarks: 10, passMark: 5 })) });
  });
  await expect(tile(page, PERSUASIVE).getByRole('link')).toHaveAccessibleName('Persuasive Writing, Satisfactory, View feedback');
  await expect(tile(page, PERSUASIVE).getByTestId('assessment-score')).toHaveText('7/10');
  // The 403 is not retried into success: after the cache's retries the status stays unavailable.
  await expect(assessments(page).locator(`[data-assessment-id="${CHARACTER_MAP}"]`)).toHaveAccessibleName('Character Map, Status unavailable, Status unavailable', { timeout: 10_000 });
});

test('a teacher’s tiles lead to the submissions and read no attempts', async ({ page, servers }) => {
  const { sentTo } = await openLibrary(page, servers, TESSA);
  await expect(tile(page, PERSUASIVE).getByRole('link')).toHaveAccessibleName('Persuasive Writing, View submissions, Open grading overview');
  await expect(assessments(page).getByRole('link', { name: /^Book Review, View submissions/ })).toBeVisible();
  await expect.poll(() => sentTo('/api/ab/wc/assessment/').length).toBeGreaterThanOrEqual(4);
  expect(sentTo('/api/ab/wc/attempt/search')).toEqual([]);
});

test('a group read over two pages shows a member once, as its task, and leaves it out of the counts', async ({ page, servers }) => {
  let pages = 0;
  await openLibrary(page, servers, SAM, (url, method) => {
    if (url.pathname !== SEARCH || method !== 'POST') return undefined;
    pages += 1;
    // Persuasive Writing also stands alone in the cloud; the second page repeats Character Map.
    return pages % 2 === 1
      ? json({ result: { items: [member(CHARACTER_MAP), member(PERSUASIVE)], moreAvailable: true, nextOffset: 2 } })
      : json({ result: { items: [member(BOOK_REVIEW), member(CHARACTER_MAP)], moreAvailable: false } });
  });
  const group = assessments(page).getByRole('region', { name: 'Novel Study' });
  await expect(group.getByRole('link')).toHaveCount(3);
  await expect(group).toContainText('3 assessments');
  await expect(group.getByRole('link').nth(0)).toContainText('Task 1');
  await expect(assessments(page).locator(`[data-assessment-id="${PERSUASIVE}"]`)).toHaveCount(1);
  await expect(group.locator(`[data-assessment-id="${PERSUASIVE}"]`)).toHaveCount(1);
  await expect(assessments(page).getByRole('heading', { level: 3 })).toHaveText('Assessments (2)');
  await expect(card(page, 'Year 9 English').locator('button[aria-expanded]').first()).toContainText('1 assessment group · 1 assessment');
});

test('a group that cannot be read gives its error block and standalone tiles, and Retry reads it again', async ({ page, servers }) => {
  let failing = true;
  await openLibrary(page, servers, SAM, (url) => (failing && url.pathname === SEARCH ? json({ result: null, error: 'down' }, 500) : undefined));
  // Without its record read whole the block has no name of its own.
  const group = assessments(page).getByRole('region', { name: 'Assessment group' });
  // The cache tries three times before the block says so.
  await expect(group.getByRole('alert')).toHaveText(/Unable to load assessment group\./, { timeout: 10_000 });
  await expect(assessments(page).locator(':scope > div > [data-assessment-id]')).toHaveCount(2);
  failing = false;
  await group.getByRole('button', { name: 'Retry' }).click();
  const loaded = assessments(page).getByRole('region', { name: 'Novel Study' });
  await expect(loaded.getByRole('link')).toHaveCount(2);
  await expect(loaded.getByRole('link').nth(1)).toContainText('Book Review');
});

test('the details dialog gives its fallbacks and shows other people’s HTML only sanitised', async ({ page, servers }) => {
  const description =
    '&lt;b&gt;Bold words&lt;/b&gt;<img src="x" onerror="window.__pwned=1"><script>window.__pwned=2</script><a href="javascript:window.__pwned=3">bad</a> <a href="https://example.org/">site</a><div style="position:fixed;inset:0;z-index:9999">cover</div>';
  await openLibrary(page, servers, SAM, async (url, _method, send) => {
    if (url.pathname !== `/api/ab/wc/assessment/${PERSUASIVE}`) return undefined;
    const body = (await (await send()).json()) as { result: Record<string, unknown> };
    return json({ result: { ...body.result, course: ' ', assessmentCode: '', unitCode: null, description, learnerInstructions: '', trainerInstructions: null } });
  });
  await tile(page, PERSUASIVE).getByRole('button', { name: 'About Persuasive Writing' }).click();
  const dialog = page.getByRole('dialog', { name: 'Persuasive Writing' });
  await expect(dialog).toContainText('No course');
  await expect(dialog).toContainText('No codes');
  await expect(dialog.getByText('No instructions')).toHaveCount(2);
  await expect(dialog.locator('b')).toHaveText('Bold words');
  await expect(dialog.locator('script, [onerror]')).toHaveCount(0);
  await expect(dialog.locator('a', { hasText: 'bad' })).not.toHaveAttribute('href', /.*/);
  await expect(dialog.getByRole('link', { name: 'site' })).toHaveAttribute('target', '_blank');
  await expect(dialog.getByText('cover')).not.toHaveCSS('position', 'fixed');
  const box = dialog.locator('dd > div').first();
  await expect(box).toHaveCSS('contain', 'paint');
  expect(await page.evaluate(() => (window as { __pwned?: number }).__pwned)).toBeUndefined();
});

/** Tessa's Year 9 English, switched to its class progress. */
async function openClassProgress(page: Page) {
  const english = card(page, 'Year 9 English');
  await english.getByRole('group', { name: 'Cloud view' }).getByRole('button', { name: 'Class progress' }).click();
  return english;
}

test('class progress gives its figures and filters, and Start marking opens the attempt waiting', async ({ page, servers }) => {
  await openLibrary(page, servers, TESSA);
  const english = await openClassProgress(page);
  const view = english.getByRole('region', { name: 'Year 9 English class progress' });
  await expect(view).toBeVisible({ timeout: 10_000 });
  await expect(english.getByRole('button', { name: 'Class progress' })).toHaveAttribute('aria-pressed', 'true');
  // Three students and four assessments: Sam's submitted Character Map waits; Ava's two are marked.
  await expect(view).toContainText('3 students · 4 assessments · Latest attempts.');
  await expect(view.getByRole('button', { name: 'Start marking 1 task attempts' })).toContainText('Start marking →');
  await expect(view.getByText('of all task attempts').locator('..')).toContainText('Submitted25%');
  await expect(view.getByText('marked attempts only').locator('..')).toContainText(/Average score\d+%/);
  await expect(view.getByText('task attempts', { exact: true }).locator('..')).toContainText('Not started7');
  const table = view.getByRole('region', { name: 'Student assessment progress' });
  await expect(table.getByRole('row')).toHaveCount(4);
  await expect(table.getByRole('button', { name: /^Sam Lee, Character Map: Submitted\. Open the attempt$/ })).toHaveText('Submitted');
  await expect(table.getByRole('button', { name: /^Noah Kim, Book Review: Not started\. Open the assessment$/ })).toBeVisible();
  await expect(table.locator('tbody th').first()).toHaveCSS('position', 'sticky');

  await view.getByRole('button', { name: 'Needs marking' }).click();
  await expect(view.getByRole('button', { name: 'Needs marking' })).toHaveAttribute('aria-pressed', 'true');
  await expect(table.locator('tbody tr')).toHaveCount(1);
  await expect(table.locator('tbody tr')).toContainText('Sam Lee');
  await view.getByRole('button', { name: 'All students' }).click();
  await expect(table.locator('tbody tr')).toHaveCount(3);

  await view.getByRole('button', { name: 'Start marking 1 task attempts' }).click();
  await expect(page).toHaveURL(new RegExp(`/assessment/${CHARACTER_MAP}/grade/users/${SAM_ID}/attempts/${demoId('attempt:sam-character-map-1')}$`));
  const entry = await page.evaluate((key) => JSON.parse(sessionStorage.getItem(key) ?? 'null'), `assessment-origin:${CHARACTER_MAP}`);
  expect(entry).toMatchObject({ cloudId: ENGLISH, cloudName: 'Year 9 English', cloudPosition: 0, selectedCloudId: null });
});

test('class progress fails on another student’s attempt and on a refusal tried three times, then Retry loads it', async ({ page, servers }) => {
  let fault: 'ownership' | 'refusal' | undefined = 'ownership';
  let refusals = 0;
  await openLibrary(page, servers, TESSA, async (url, _method, send) => {
    if (fault === 'ownership' && url.pathname === '/api/ab/wc/attempt/search' && url.searchParams.get('userId') === SAM_ID) {
      const body = (await (await send()).json()) as { result: Record<string, unknown>[] };
      return json({ result: body.result.map((attempt) => ({ ...attempt, userId: demoId(`user:${AVA}`) })) });
    }
    if (fault === 'refusal' && url.pathname === `/api/ab/wc/assessment/${PERSUASIVE}`) {
      refusals += 1;
      return json({ result: null, error: 'broken' }, 500);
    }
    return undefined;
  });
  const english = await openClassProgress(page);
  const failure = english.getByRole('alert');
  await expect(failure).toHaveText(/Unable to load class progress\. Please try again\./, { timeout: 10_000 });
  await expect(english.getByRole('region', { name: 'Student assessment progress' })).toHaveCount(0);

  fault = 'refusal';
  await failure.getByRole('button', { name: 'Retry' }).click();
  await expect(english.getByText('Loading class progress...')).toBeVisible();
  await expect(failure).toBeVisible({ timeout: 10_000 });
  expect(refusals).toBe(3);

  fault = undefined;
  await failure.getByRole('button', { name: 'Retry' }).click();
  await expect(english.getByRole('region', { name: 'Student assessment progress' })).toBeVisible({ timeout: 10_000 });
});

test('the view switch steps away while the card is arranged, and Grading overview switches and opens', async ({ page, servers }) => {
  await openLibrary(page, servers, TESSA);
  // The tours' first-visit offer sits over the right end of the card's heading, where the switch is.
  await page.getByRole('dialog', { name: 'Take a quick tour?' }).getByRole('button', { name: 'Not now' }).click();
  const english = card(page, 'Year 9 English');
  const viewSwitch = english.getByRole('group', { name: 'Cloud view' });
  await expect(viewSwitch).toBeVisible();
  await page.getByRole('button', { name: 'Reorder' }).click();
  await expect(viewSwitch).toHaveCount(0);
  await page.getByRole('button', { name: 'Done' }).click();
  await expect(viewSwitch.getByRole('button', { name: 'Content' })).toHaveAttribute('aria-pressed', 'true');

  await english.locator('button[aria-expanded]').first().click();
  await expect(english.locator('button[aria-expanded]').first()).toHaveAttribute('aria-expanded', 'false');
  await viewSwitch.getByRole('button', { name: 'Content' }).click();
  await expect(english.locator('button[aria-expanded]').first()).toHaveAttribute('aria-expanded', 'true');
  await english.getByRole('region', { name: 'Novel Study' }).getByRole('button', { name: 'Grading overview' }).click();
  await expect(viewSwitch.getByRole('button', { name: 'Class progress' })).toHaveAttribute('aria-pressed', 'true');
  await expect(english.getByRole('region', { name: 'Year 9 English class progress' })).toBeVisible({ timeout: 10_000 });
});

// Every API answer held 50 ms, on servers of its own, so the count sees this view's reads only.
test.describe('a class of 10 students and 3 assessments, on servers of its own', () => {
  const own = serversOfTheirOwn();
  test.beforeAll(() => {
    seedAssessedClass(own.db, { students: 10, assessments: 3 });
  });

  test('class progress reads with at most 6 in flight', async ({ page }) => {
    const servers = own.control;
    await withShellDouble(page);
    await withNativeHttp(page);
    await withFileCache(page);
    await startSignedIn(page, servers, TESSA);
    await page.goto(`${own.urls.page}/`);
    await expect(page.getByRole('heading', { name: 'My clouds' })).toBeVisible();
    // The library's own reads of the tiles come first, or a busy moment puts them among the view's.
    await expect(card(page, 'Assessed class').getByRole('region', { name: 'Assessments', exact: true }).locator('[data-assessment-id]')).toHaveCount(3);
    await expect.poll(async () => (await servers.inFlight('/api/ab/wc/*')).now).toBe(0);
    await servers.script({ service: 'api', path: '/api/ab/wc/*', delayMs: 50 });
    await servers.resetInFlight();
    const cloud = card(page, 'Assessed class');
    await cloud.getByRole('group', { name: 'Cloud view' }).getByRole('button', { name: 'Class progress' }).click();
    const table = cloud.getByRole('region', { name: 'Student assessment progress' });
    await expect(table.locator('tbody tr')).toHaveCount(10, { timeout: 15_000 });
    expect(await servers.inFlight('/api/ab/wc/attempt/search')).toEqual({ now: 0, most: 6 });
    expect((await servers.inFlight('/api/ab/wc/assessment/*')).most).toBeLessThanOrEqual(3);
    expect(await servers.requests({ path: '/api/ab/wc/attempt/search' })).toHaveLength(30);
  });
});
