// Taking an attempt in Chromium against servers of this file's own, reset before each test, reading their
// request log: starting an attempt within the rules, the autosave's timing and what it sends, submitting
// with and without errors, a second window's submission, backups, failed saves, a trainer's marks kept,
// offline documents, the teacher preview, and stored answers that cannot run.
import { demoId } from '@lumenleaf/servers';
import type { Page } from '@playwright/test';
import { expect, test } from '../harness/fixtures';
import { serversOfTheirOwn } from '../harness/ownServers';
import { startSignedIn, withNativeHttp, withShellDouble } from '../harness/session';

const SAM = 'sam.lee@riverbend.example';
const AVA = 'ava.patel@riverbend.example';
const NOAH = 'noah.kim@riverbend.example';
const TESSA = 'tessa.morgan@riverbend.example';
const PERSUASIVE = demoId('assessment:Persuasive Writing');
const CHECKLIST = demoId('assessment:Reading Conference Checklist');
const SAM_ID = demoId(`user:${SAM}`);
const NOAH_ID = demoId(`user:${NOAH}`);
const SAM_DRAFT = demoId('attempt:sam-persuasive-2');
const TITLE = demoId('element:pw-title');
const ESSAY = demoId('element:pw-essay');
const REFLECTION = demoId('element:pw-reflection');
const ATTEMPT_PATH = `/api/ab/wc/attempt/${SAM_DRAFT}`;

type Chosen = NonNullable<Parameters<typeof withNativeHttp>[2]>;
const json = (body: unknown, status = 200) => new Response(JSON.stringify(body), { status, headers: { 'Content-Type': 'application/json' } });

const own = serversOfTheirOwn({ resetEach: true });
const servers = own.control;

/** The page inside the shell double (the program's own sign-in client and HTTP road), signed in, at `path`. */
async function open(page: Page, email: string, path: string, chosen?: Chosen) {
  await withShellDouble(page);
  await withNativeHttp(page, undefined, chosen);
  await startSignedIn(page, servers, email);
  await page.goto(`${own.urls.page}${path}`);
}

const block = (page: Page, id: string) => page.locator(`[data-content-id="${id}"]`);
const titleInput = (page: Page) => block(page, TITLE).getByRole('textbox');
/** A rich-text answer's editor, which starts once its question is in view. */
async function editor(page: Page, id: string) {
  await block(page, id).scrollIntoViewIfNeeded();
  return block(page, id).locator('[contenteditable="true"]');
}

async function openSamsDraft(page: Page, chosen?: Chosen) {
  await open(page, SAM, `/attempt/${SAM_DRAFT}`, chosen);
  await expect(page.locator('[data-answer-loaded="true"]')).toBeVisible({ timeout: 15_000 });
}

/** The body of each request to `path` with `method` since the sequence number. */
async function bodies(path: string, method: string, since = 0): Promise<Record<string, unknown>[]> {
  const logged = await servers.requests({ service: 'api', path, method, since });
  return logged.map((request) => JSON.parse(request.body ?? 'null') as Record<string, unknown>);
}

async function lastSeq(): Promise<number> {
  const logged = await servers.requests({ service: 'api' });
  return logged.at(-1)?.seq ?? 0;
}

async function tokenRequest(email: string, method: string, path: string, body?: unknown) {
  const { accessToken } = await servers.signIn(email);
  const answer = await fetch(`${own.urls.api}${path}`, {
    method,
    headers: { Authorization: `Bearer ${accessToken}`, 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  return (await answer.json()) as { result: Record<string, unknown> & { answers: Record<string, unknown>[] } };
}

const answerTo = (body: Record<string, unknown>, id: string) => (body.answers as Record<string, unknown>[]).find((answer) => answer.contentId === id);

test('"Start New Attempt" sends one create of the learner’s empty attempt and lands on it', async ({ page }) => {
  await open(page, NOAH, `/assessment/${PERSUASIVE}`);
  await expect(page.getByText('No previous attempts found')).toBeVisible({ timeout: 15_000 });
  await expect(page.getByText('Learner Instructions')).toBeVisible();
  await page.getByText('Start New Attempt').click();
  await expect(page).toHaveURL(/\/attempt\/[0-9a-f]{24}$/);
  await expect(page.getByTestId('assessment-bar-title')).toHaveText('Persuasive Writing · New Attempt');
  await expect(page.locator('[data-answer-loaded="true"]')).toBeVisible({ timeout: 15_000 });
  const creates = await bodies('/api/ab/wc/attempt', 'POST');
  expect(creates).toHaveLength(1);
  expect(creates[0]).toEqual([expect.objectContaining({ entity: 'Attempt', studentUserId: NOAH_ID, answers: [] })]);
  const id = page.url().split('/').at(-1);
  expect(await page.evaluate(() => (window as { __hasHydratedAttempt?: boolean }).__hasHydratedAttempt)).toBe(true);
  expect(id).toMatch(/^[0-9a-f]{24}$/);
});

test('a learner on the trainer’s form route writes as the stored owner, without upload documents', async ({ page }) => {
  await open(page, SAM, `/assessment/${PERSUASIVE}/grade/users/${SAM_ID}/attempts/${SAM_DRAFT}/form`);
  await expect(page).toHaveURL(new RegExp(`/attempt/${SAM_DRAFT}$`));
  await expect(page.locator('[data-answer-loaded="true"]')).toBeVisible({ timeout: 15_000 });
  await titleInput(page).fill('Owner check');
  await expect.poll(() => bodies(ATTEMPT_PATH, 'PATCH').then((list) => list.length), { timeout: 5_000 }).toBe(1);
  const [patch] = await bodies(ATTEMPT_PATH, 'PATCH');
  expect(patch!.studentUserId).toBe(SAM_ID);
  expect(JSON.stringify(patch)).not.toContain('uploadDocs');
});

test('two fields typed within a second give one save; a save held while typing goes on gives exactly one more', async ({ page }) => {
  await openSamsDraft(page);
  const reflection = await editor(page, REFLECTION);
  await reflection.click();
  const since = await lastSeq();
  await page.keyboard.type('Planned it.');
  await titleInput(page).fill('A quick title');
  await expect.poll(() => bodies(ATTEMPT_PATH, 'PATCH', since).then((list) => list.length), { timeout: 5_000 }).toBe(1);
  const [first] = await bodies(ATTEMPT_PATH, 'PATCH', since);
  expect(first!.submitted).toBe(false);
  expect(answerTo(first!, TITLE)?.answer).toBe('A quick title');
  expect(String(answerTo(first!, REFLECTION)?.answer)).toContain('Planned it.');

  // The next save is held 2 s by the server; the learner types on while it is held.
  await servers.script({ service: 'api', method: 'PATCH', path: ATTEMPT_PATH, delayMs: 2000, times: 1 });
  const held = await lastSeq();
  await titleInput(page).fill('A quick title, again');
  await expect.poll(() => bodies(ATTEMPT_PATH, 'PATCH', held).then((list) => list.length), { timeout: 5_000 }).toBe(1);
  await titleInput(page).press('End');
  await titleInput(page).pressSequentially('123', { delay: 50 });
  await expect.poll(() => bodies(ATTEMPT_PATH, 'PATCH', held).then((list) => list.length), { timeout: 8_000 }).toBe(2);
  await page.waitForTimeout(2500);
  const after = await bodies(ATTEMPT_PATH, 'PATCH', held);
  expect(after).toHaveLength(2);
  expect(answerTo(after[1]!, TITLE)?.answer).toBe('A quick title, again123');
});

test('a submission with a required field empty is refused on the page; filled, it goes in and returns to the assessment', async ({ page }) => {
  // A required text emptied keeps its last accepted value in the form, so the title comes without its answer.
  await openSamsDraft(page, async (url, method, send) => {
    if (url.pathname !== ATTEMPT_PATH || method !== 'GET') return undefined;
    const body = (await (await send()).json()) as { result: { answers: { contentId: string }[] } };
    body.result.answers = body.result.answers.filter((each) => each.contentId !== TITLE);
    return json(body);
  });
  await expect(titleInput(page)).toHaveValue('');
  const since = await lastSeq();
  await page.getByRole('button', { name: 'Submit Online Assessment' }).click();
  await expect(page.getByText('Please fix the validation errors before submitting')).toBeVisible();
  await expect(block(page, TITLE)).toHaveAttribute('data-invalid-ring', 'true');
  await expect(block(page, TITLE)).toHaveCSS('box-shadow', /rgb\(239, 68, 68\)/);
  expect((await bodies(ATTEMPT_PATH, 'PATCH', since)).filter((body) => body.submitted === true)).toEqual([]);

  await titleInput(page).fill('Four days, better learning');
  await expect(page.getByRole('button', { name: 'Submit Online Assessment' })).toBeEnabled({ timeout: 5_000 });
  await page.getByRole('button', { name: 'Submit Online Assessment' }).click();
  await expect(page.getByText('Attempt submitted successfully!')).toBeVisible();
  await expect(page).toHaveURL(new RegExp(`/assessment/${PERSUASIVE}$`), { timeout: 5_000 });
  const submitted = (await bodies(ATTEMPT_PATH, 'PATCH', since)).filter((body) => body.submitted === true);
  expect(submitted).toHaveLength(1);
  expect(submitted[0]).toMatchObject({ action: 'submitted', submittedAt: expect.any(Number) });
});

test('three marked, failed attempts reach the limit until the trainer allows a retry', async ({ page }) => {
  const failed = (created: number, extra: Record<string, unknown> = {}) => ({
    id: `f${created}`.padEnd(24, '0'),
    assessmentId: PERSUASIVE,
    studentUserId: SAM_ID,
    content: [],
    answers: [],
    submitted: true,
    submittedAt: created + 1,
    isMarkingComplete: true,
    finalGrade: 1,
    passMark: 3,
    maxMarks: 5,
    allowedAttempts: 3,
    created,
    ...extra,
  });
  let retry = false;
  await open(page, SAM, `/assessment/${PERSUASIVE}`, (url) =>
    url.pathname === '/api/ab/wc/attempt/search' ? json({ result: [failed(1), failed(2), failed(3, { canRetry: retry })] }) : undefined,
  );
  await expect(page.getByText('Attempt limit has been reached.')).toBeVisible({ timeout: 15_000 });
  await expect(page.getByTestId('attempt-row')).toHaveCount(3);
  retry = true;
  await page.reload();
  await expect(page.getByText('Start New Attempt')).toBeVisible({ timeout: 15_000 });

});

test('a checklist lists only its submitted attempts and never offers a new one', async ({ page, browser }) => {
  // Ava's observed checklist, and a draft beside it that the trainer has not submitted.
  await open(page, AVA, `/assessment/${CHECKLIST}`, async (url, _method, send) => {
    if (url.pathname !== '/api/ab/wc/attempt/search') return undefined;
    const body = (await (await send()).json()) as { result: Record<string, unknown>[] };
    return json({ result: [...body.result, { ...body.result[0], id: 'c'.repeat(24), submitted: false, isMarkingComplete: false, finalGrade: undefined, created: Date.now() }] });
  });
  await expect(page.getByText('Your trainer completes this checklist while observing you')).toBeVisible({ timeout: 15_000 });
  await expect(page.getByTestId('main-attempt')).toContainText('Attempt 1 - Assessment Completed');
  await expect(page.getByText('Continue Attempt')).toHaveCount(0);
  await expect(page.getByTestId('attempt-row')).toHaveCount(0);

  const sam = await browser.newPage();
  await open(sam, SAM, `/assessment/${CHECKLIST}`);
  await expect(sam.getByText('Observation Checklist')).toBeVisible({ timeout: 15_000 });
  await expect(sam.getByText('No previous attempts found')).toBeVisible();
  await expect(sam.getByText('Start New Attempt')).toHaveCount(0);
});

test('an attempt submitted from a second window: the first form’s autosave sends nothing and shows it submitted', async ({ page, browser }) => {
  await openSamsDraft(page);
  const second = await browser.newPage();
  await open(second, SAM, `/attempt/${SAM_DRAFT}`);
  await expect(second.locator('[data-answer-loaded="true"]')).toBeVisible({ timeout: 15_000 });
  await second.getByRole('button', { name: 'Submit Online Assessment' }).click();
  await expect(second.getByText('Attempt submitted successfully!')).toBeVisible();
  await second.close();

  const since = await lastSeq();
  await titleInput(page).fill('Typed in the stale window');
  await expect(page.getByTestId('submitted-attempt')).toBeVisible({ timeout: 5_000 });
  await page.waitForTimeout(1500);
  expect(await bodies(ATTEMPT_PATH, 'PATCH', since)).toEqual([]);
});

test.describe('backups, in Auckland just after midnight', () => {
  test.use({ timezoneId: 'Pacific/Auckland', viewport: { width: 1280, height: 1400 } });

  test('a backup is named for the UTC day, and restoring it sets what matches and saves once', async ({ page }) => {
    // 00:30 on 2 March in Auckland is still 1 March in UTC.
    await page.clock.setFixedTime(new Date('2026-03-02T00:30:00+13:00'));
    await openSamsDraft(page);
    await page.getByRole('button', { name: 'Backup options' }).click();
    const [download] = await Promise.all([page.waitForEvent('download'), page.getByRole('menuitem', { name: 'Download backup' }).click()]);
    expect(download.suggestedFilename()).toBe('assessment-backup-2026-03-01.json');
    await expect(page.getByText('Progress downloaded')).toBeVisible();
    const saved = JSON.parse(await (await download.createReadStream()).toArray().then((chunks) => Buffer.concat(chunks).toString('utf8'))) as { answers: { contentId: string; answer: unknown }[] };
    expect(saved.answers.map((answer) => answer.contentId)).toEqual([TITLE, ESSAY, REFLECTION]);

    const backup = {
      version: 1,
      exportedAt: '2026-03-01T11:30:00.000Z',
      attemptId: SAM_DRAFT,
      moodleUserId: 0,
      answers: [
        { contentId: TITLE, type: 'TextField', answer: 'Restored title' },
        { contentId: ESSAY, type: 'RichTextField', answer: null },
        { contentId: REFLECTION, type: 'TextAreaField', answer: '<p>Restored plan</p>' },
        { contentId: 'removed-question', type: 'TextField', answer: 'gone' },
      ],
    };
    const since = await lastSeq();
    await page.getByTestId('backup-file-chooser').setInputFiles({ name: 'backup.json', mimeType: 'application/json', buffer: Buffer.from(JSON.stringify(backup)) });
    const dialog = page.getByRole('dialog');
    await expect(dialog).toContainText('Restore from Backup');
    await dialog.getByRole('button', { name: 'Restore Backup' }).click();
    await dialog.getByRole('button', { name: 'Yes, Restore Backup' }).click();
    await expect(page.getByText('Restored 2 answers from backup')).toBeVisible();
    await expect(titleInput(page)).toHaveValue('Restored title');
    await expect(await editor(page, REFLECTION)).toHaveText('Restored plan');
    await expect.poll(() => bodies(ATTEMPT_PATH, 'PATCH', since).then((list) => list.length), { timeout: 5_000 }).toBe(1);
    await page.waitForTimeout(1500);
    const patches = await bodies(ATTEMPT_PATH, 'PATCH', since);
    expect(patches).toHaveLength(1);
    expect(answerTo(patches[0]!, TITLE)?.answer).toBe('Restored title');
    expect(answerTo(patches[0]!, REFLECTION)?.answer).toBe('<p>Restored plan</p>');
    expect(answerTo(patches[0]!, 'removed-question')).toBeUndefined();
  });

  test('a backup that cannot be read, or that is another learner’s, is refused', async ({ page }) => {
    // Sam's attempt as if made through an outside learning system, where he is learner 8.
    await openSamsDraft(page, async (url, method, send) => {
      if (url.pathname !== ATTEMPT_PATH || method !== 'GET') return undefined;
      const body = (await (await send()).json()) as { result: Record<string, unknown> };
      return json({ result: { ...body.result, moodleUserId: 8 } });
    });
    const choose = (content: string) => page.getByTestId('backup-file-chooser').setInputFiles({ name: 'backup.json', mimeType: 'application/json', buffer: Buffer.from(content) });
    await choose('{"foo":1}');
    await expect(page.getByText('Failed to read backup file. Invalid file format.')).toBeVisible();
    await choose(JSON.stringify({ version: 1, exportedAt: '2026-03-01T00:00:00Z', attemptId: null, moodleUserId: 7, answers: [] }));
    await expect(page.getByText('This backup file belongs to a different user and cannot be restored here.')).toBeVisible();
    await expect(page.getByRole('dialog')).toHaveCount(0);
  });
});

test('a failed save shows "Save failed" and "Retry saving" saves; marks a trainer sets between keystrokes stay', async ({ page }) => {
  await openSamsDraft(page);
  await servers.script({ service: 'api', method: 'PATCH', path: ATTEMPT_PATH, status: 500, body: { result: null, error: 'server_error' }, times: 1 });
  await titleInput(page).fill('Will fail once');
  await expect(page.getByText('Save failed')).toBeVisible({ timeout: 5_000 });
  await page.getByRole('button', { name: 'Retry saving' }).click();
  await expect(page.getByText('Saved', { exact: true })).toBeVisible({ timeout: 5_000 });

  // The trainer marks the title between two of the learner's keystrokes.
  const stored = (await tokenRequest(TESSA, 'GET', ATTEMPT_PATH)).result;
  const marked = stored.answers.map((answer) => (answer.contentId === TITLE ? { ...answer, marks: 1, notes: '<p>Good title</p>' } : answer));
  await tokenRequest(TESSA, 'PATCH', ATTEMPT_PATH, { entity: 'Attempt', id: SAM_DRAFT, studentUserId: SAM_ID, answers: marked });
  await titleInput(page).press('End');
  await titleInput(page).type('!');
  const since = await lastSeq();
  await expect.poll(() => bodies(ATTEMPT_PATH, 'PATCH', since).then((list) => list.length), { timeout: 5_000 }).toBe(1);
  const after = (await tokenRequest(TESSA, 'GET', ATTEMPT_PATH)).result;
  expect(answerTo(after, TITLE)).toMatchObject({ answer: 'Will fail once!', marks: 1, notes: '<p>Good title</p>' });
});

test('a stored answer with a script, a handler and a script link runs nothing in the review', async ({ page }) => {
  const hostile = '<p>hi<script>window.__ran = 1</script><img src=x onerror="window.__ran = 2"><a href="javascript:window.__ran = 3">link</a></p>';
  await tokenRequest(SAM, 'PATCH', ATTEMPT_PATH, {
    entity: 'Attempt',
    id: SAM_DRAFT,
    studentUserId: SAM_ID,
    answers: [{ contentId: REFLECTION, type: 'TextAreaField', answer: hostile, isAutofilled: false }],
    submitted: true,
  });
  await open(page, SAM, `/attempt/${SAM_DRAFT}`);
  await expect(page.getByTestId('submitted-attempt')).toBeVisible({ timeout: 15_000 });
  const review = block(page, REFLECTION);
  await expect(review).toContainText('hi');
  await review.getByText('link').click();
  await page.waitForTimeout(300);
  expect(await page.evaluate(() => (window as { __ran?: number }).__ran)).toBeUndefined();
  expect(await review.locator('script, [onerror], a[href^="javascript"]').count()).toBe(0);
});

test('offline documents are offered, uploaded, listed, removed and submitted', async ({ page }) => {
  await openSamsDraft(page);
  await page.getByRole('tab', { name: 'Offline document' }).click();
  await expect(page.getByText('Offline Assessment Alternative')).toBeVisible();
  await expect(page.getByTestId('offered-document')).toContainText('persuasive-writing-offline.pdf');
  const pdf = Buffer.from('%PDF-1.4\n%completed\n');
  await page.getByTestId('completed-documents-input').setInputFiles([
    { name: 'essay.pdf', mimeType: 'application/pdf', buffer: pdf },
    { name: 'reading.mp3', mimeType: 'audio/mpeg', buffer: Buffer.from('ID3') },
  ]);
  await expect(page.getByTestId('completed-document')).toHaveCount(2, { timeout: 10_000 });
  await expect(page.getByTestId('completed-document').nth(1)).toContainText('AUD');
  await page.getByRole('button', { name: 'Remove reading.mp3' }).click();
  await expect(page.getByTestId('completed-document')).toHaveCount(1);
  const stored = (await tokenRequest(SAM, 'GET', ATTEMPT_PATH)).result as Record<string, unknown>;
  expect((stored.completedOfflineDocuments as { fileName: string }[]).map((doc) => doc.fileName)).toEqual(['essay.pdf']);

  await page.getByRole('button', { name: 'Submit Offline Assessment' }).click();
  const dialog = page.getByRole('dialog', { name: 'Offline Document Submission' });
  await expect(dialog).toContainText('You will be assessed solely on the offline document(s) you have submitted.');
  await dialog.getByRole('button', { name: 'I Understand, Submit Assessment' }).click();
  await expect(page).toHaveURL(new RegExp(`/assessment/${PERSUASIVE}$`), { timeout: 5_000 });
  await page.goto(`${own.urls.page}/attempt/${SAM_DRAFT}`);
  const row = page.getByTestId('offline-document-row');
  await expect(row).toContainText('PDF');
  await expect(row).toContainText('essay.pdf');
  await expect(row).toContainText('0.0 MB');
});

test('the teacher preview fills in but submits nothing and uploads nothing', async ({ page }) => {
  await open(page, TESSA, `/assessment/${PERSUASIVE}/grade/preview/form`);
  await expect(page.getByText('Teacher Preview Mode')).toBeVisible({ timeout: 15_000 });
  await expect(page.getByText('You can fill out the form to test it, but you cannot submit it. This is for testing purposes only.')).toBeVisible();
  await expect(page.locator('[data-answer-loaded="true"]')).toBeVisible();
  const since = await lastSeq();
  await titleInput(page).fill('Trying it out');
  await expect(page.getByRole('button', { name: 'Submit Disabled (Preview Mode)' })).toBeDisabled();
  await page.getByRole('tab', { name: 'Offline document' }).click();
  await page.getByTestId('completed-documents-input').setInputFiles({ name: 'try.pdf', mimeType: 'application/pdf', buffer: Buffer.from('%PDF-1.4') });
  await page.waitForTimeout(1500);
  const sent = (await servers.requests({ service: 'api', since })).filter((request) => request.method !== 'GET');
  expect(sent).toEqual([]);
});
