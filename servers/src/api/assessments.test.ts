// The assessment service as the pages meet it: who may read and write each attempt, the new-attempt rule,
// grading kept from learners, the grade rule, files by signed address and range, and the demo data. Its
// answers are checked against the assessment records' own contract.
import { assessmentApiSchema, attemptSchema } from '@lumenleaf/assessment-components/model';
import { readdirSync } from 'node:fs';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { Collection, type WireRecord } from '../db/collections';
import { demoId, demoSchool } from '../db/seed';
import { startServers, type LocalServers } from '../start';
import { apiAsUsers } from './apiAsUsers';

let servers: LocalServers;

const SAM = 'sam.lee@riverbend.example';
const AVA = 'ava.patel@riverbend.example';
const NOAH = 'noah.kim@riverbend.example';
const TESSA = 'tessa.morgan@riverbend.example';
const ALEX = 'alex.rivera@riverbend.example';
const userId = (email: string) => demoId(`user:${email}`);
const PERSUASIVE = demoId('assessment:Persuasive Writing');
const CHECKLIST = demoId('assessment:Reading Conference Checklist');
const CHARACTER_MAP = demoId('assessment:Character Map');
const BOOK_REVIEW = demoId('assessment:Book Review');
const NOVEL_STUDY = demoId('assessment-group:novel-study');
const OFFLINE_PDF = demoId('upload:persuasive-writing-offline');
const attemptId = (name: string) => demoId(`attempt:${name}`);
const elementId = (name: string) => demoId(`element:${name}`);

type Body = { result?: unknown; error?: string; error_description?: string };

const { tokenFor, api } = apiAsUsers(() => servers);

const result = <T = WireRecord>(answer: { body: Body }) => answer.body.result as T;
const search = (email: string, assessmentId: string, user?: string) =>
  api(email, 'GET', `/api/ab/wc/attempt/search?assessmentId=${assessmentId}${user ? `&userId=${user}` : ''}`);
const create = (email: string, assessmentId: string, owner: string, members: Record<string, unknown> = {}) =>
  api(email, 'POST', '/api/ab/wc/attempt', [{ entity: 'Attempt', assessmentId, userId: owner, studentUserId: owner, answers: [], submitted: false, ...members }]);
const patch = (email: string, id: string, owner: string, members: Record<string, unknown>) =>
  api(email, 'PATCH', `/api/ab/wc/attempt/${id}`, { ...members, entity: 'Attempt', id, studentUserId: owner });

async function upload(email: string, name: string, type: string, content: string | Uint8Array = 'some bytes') {
  const form = new FormData();
  form.append('file', new Blob([content], { type }), name);
  const query = new URLSearchParams({ fileName: name, fileExt: name.split('.').pop()!, mimeType: type });
  const response = await fetch(`${servers.urls.api}/api/v14/vet_upload/upload?${query}`, { method: 'POST', headers: { Authorization: `Bearer ${await tokenFor(email)}` }, body: form });
  expect(response.status).toBe(200);
  return assessmentApiSchema['@post/vet_upload/upload'].result.parse(((await response.json()) as Body).result);
}

beforeAll(async () => {
  servers = await startServers();
});
afterAll(async () => {
  await servers?.stop();
});
beforeEach(async () => {
  await fetch(`${servers.urls.control}/control/reset`, { method: 'POST' });
});

describe('the demo assessments', () => {
  it('answers an assessment in the shape of the contract, its offline document at a fresh address', async () => {
    const answer = await api(SAM, 'GET', `/api/ab/wc/assessment/${PERSUASIVE}`);
    const assessment = assessmentApiSchema['@get/assessment/:id'].result.parse(result(answer));
    expect(assessment).toMatchObject({ name: 'Persuasive Writing', allowedAttempts: 2, lifecycleStatus: 'published', data: { assessmentType: 'traditional' } });
    expect(assessment.content.map((element) => element.type)).toEqual(['ParagraphField', 'TextField', 'RichTextField', 'TextAreaField']);
    expect(assessment.learnerInstructions).toContain('<strong>');
    const pdf = assessment.uploadDocs!.find((doc) => doc.id === OFFLINE_PDF)!;
    const file = await fetch(pdf.presignedURL);
    expect(file.headers.get('content-type')).toBe('application/pdf');
    expect(new TextDecoder().decode((await file.arrayBuffer()).slice(0, 5))).toBe('%PDF-');
    expect(pdf.presignedURLExpiryTS * 1000 - Date.now()).toBeGreaterThan(3500_000);

    const task = result(await api(SAM, 'GET', `/api/ab/wc/assessment/${CHARACTER_MAP}?expand=assessmentGroup`));
    expect(task.assessmentGroup).toMatchObject({ id: NOVEL_STUDY, name: 'Novel Study' });
  });

  it("seeds Sam's and Ava's attempts in every state a trainer meets, and none of Noah's", async () => {
    const states = async (email: string, assessmentId: string) =>
      result<unknown[]>(await search(email, assessmentId)).map((record) => {
        const attempt = attemptSchema.parse(record);
        return [attempt.submitted, attempt.isMarkingComplete, attempt.finalGrade === undefined ? 'ungraded' : attempt.finalGrade >= attempt.passMark! ? 'passed' : 'failed'];
      });
    expect(await states(SAM, PERSUASIVE)).toEqual([
      [true, true, 'failed'],
      [false, false, 'ungraded'],
    ]);
    expect(await states(AVA, PERSUASIVE)).toEqual([[true, true, 'passed']]);
    expect(await states(SAM, CHARACTER_MAP)).toEqual([[true, false, 'ungraded']]);
    expect(await states(AVA, CHARACTER_MAP)).toEqual([[false, false, 'ungraded']]);
    expect(await states(AVA, CHECKLIST)).toEqual([[true, true, 'passed']]);
    expect(await states(NOAH, PERSUASIVE)).toEqual([]);
  });

  it("reads a group and, page by page, its published members for the library", async () => {
    const group = assessmentApiSchema['@get/assessment_group/:id'].result.parse(result(await api(NOAH, 'GET', `/api/lmf/v14/assessment_group/${NOVEL_STUDY}`)));
    expect(group.name).toBe('Novel Study');
    const members = (offset: number) =>
      api(NOAH, 'POST', '/api/lmf/v14/search/advanced/assessment', {
        collection: 'assessments',
        limit: 1,
        offset,
        order: 'id',
        root: {
          joinMethod: 'and',
          children: [
            { key: 'deleted', valueType: 'Boolean', op: 'Equals', value: false },
            { key: 'assessmentGroupId', valueType: 'ObjectId', op: 'Equals', value: NOVEL_STUDY },
            { key: 'lifecycleStatus', valueType: 'String', op: 'Equals', value: 'published' },
          ],
        },
      });
    const first = result<{ items: WireRecord[]; moreAvailable: boolean; nextOffset: number }>(await members(0));
    const second = result<{ items: WireRecord[]; moreAvailable: boolean; nextOffset: number }>(await members(first.nextOffset));
    expect([first.moreAvailable, first.nextOffset, second.moreAvailable, second.nextOffset]).toEqual([true, 1, false, 2]);
    expect([...first.items, ...second.items].map((item) => item.id).sort()).toEqual([BOOK_REVIEW, CHARACTER_MAP].sort());

    const refused = await api(NOAH, 'POST', '/api/lmf/v14/search/advanced/assessment', { collection: 'assessments', root: { joinMethod: 'or', children: [] } });
    expect(refused).toMatchObject({ status: 400, body: { result: null, error: 'invalid_request', error_description: 'Only the join method "and" is supported' } });
  });
});

describe('who may do what', () => {
  const EXTENSION = 'a0a0a0a0a0a0a0a0a0a0a0a1';
  let draft: string;

  // A cloud of the test's own: Tessa teaches it, Sam and Ava are in it; Noah and the school admin are not.
  beforeEach(async () => {
    const persuasive = new Collection<WireRecord>(servers.db, 'assessments').get(PERSUASIVE)!;
    new Collection<WireRecord>(servers.db, 'assessments').put({ ...persuasive, id: EXTENSION, name: 'Extension Task', assessmentGroupId: null });
    new Collection<WireRecord>(servers.db, 'clouds').put({
      id: 'cloud-extension',
      name: 'Extension group',
      institution: demoSchool.id,
      members: [userId(SAM), userId(AVA)],
      admins: [userId(TESSA)],
      books: [],
      resources: [{ type: 'VETAssessment', id: EXTENSION }],
    });
    const made = await create(SAM, EXTENSION, userId(SAM));
    expect(made.status).toBe(200);
    draft = result<WireRecord[]>(made)[0]!.id;
  });

  const table: [string, string, () => Promise<{ status: number }>, number][] = [];
  const row = (action: string, expected: Record<string, number>, request: (email: string) => Promise<{ status: number }>) => {
    for (const [who, status] of Object.entries(expected)) table.push([action, who, () => request(who), status]);
  };
  const names: Record<string, string> = { [SAM]: 'the owner', [AVA]: 'another student', [TESSA]: "the cloud's teacher", [NOAH]: 'a student outside the cloud', [ALEX]: 'staff outside the cloud' };
  row('read the assessment', { [SAM]: 200, [AVA]: 200, [TESSA]: 200, [NOAH]: 404, [ALEX]: 404 }, (email) => api(email, 'GET', `/api/ab/wc/assessment/${EXTENSION}`));
  row('read the attempt', { [SAM]: 200, [AVA]: 404, [TESSA]: 200, [NOAH]: 404, [ALEX]: 404 }, (email) => api(email, 'GET', `/api/ab/wc/attempt/${draft}`));
  row("search the owner's attempts", { [SAM]: 200, [AVA]: 403, [TESSA]: 200, [ALEX]: 403 }, (email) => search(email, EXTENSION, userId(SAM)));
  row('change the draft', { [SAM]: 200, [AVA]: 404, [TESSA]: 200, [ALEX]: 404 }, (email) => patch(email, draft, userId(SAM), { answers: [] }));
  row("start Ava's attempt", { [AVA]: 200, [SAM]: 403, [TESSA]: 200, [ALEX]: 404 }, (email) => create(email, EXTENSION, userId(AVA)));
  row('start an attempt of their own', { [NOAH]: 404 }, (email) => create(email, EXTENSION, userId(email)));

  it.each(table.map(([action, who, request, status]) => [action, names[who], status, request] as const))('%s: %s gets %i', async (_, _who, status, request) => {
    expect((await request()).status).toBe(status);
  });

  it.each([
    ['the owner', SAM, 1],
    ['another student', AVA, 0],
    ["the cloud's teacher", TESSA, 1],
    ['staff outside the cloud', ALEX, 0],
  ])('lists to %s the attempts they may see when no learner is named', async (_, email, count) => {
    const answer = await search(email, EXTENSION);
    expect(answer.status).toBe(200);
    expect(result<unknown[]>(answer)).toHaveLength(count);
  });

  it('refuses in the form the attempt client reads', async () => {
    expect(await api(AVA, 'GET', `/api/ab/wc/attempt/${draft}`)).toEqual({ status: 404, body: { result: null, error: 'not_found', error_description: 'Attempt not found' } });
  });
});

describe('the new-attempt rule', () => {
  const markSamsDraft = (members: Record<string, unknown> = {}) =>
    patch(TESSA, attemptId('sam-persuasive-2'), userId(SAM), { submitted: true, isMarkingComplete: true, ...members });

  it.each([
    ['while a draft is open', SAM, SAM, PERSUASIVE, undefined, 409, 'The newest attempt has not been marked yet'],
    ['while a submitted attempt waits for marking', SAM, SAM, CHARACTER_MAP, undefined, 409, 'The newest attempt has not been marked yet'],
    ['once both allowed attempts are marked', SAM, SAM, PERSUASIVE, () => markSamsDraft(), 409, 'No attempts are left at this assessment'],
    ['when the trainer returned the newest for another', SAM, SAM, PERSUASIVE, () => markSamsDraft({ canRetry: true }), 200, undefined],
    ['after a passed attempt, for the trainer too', TESSA, AVA, PERSUASIVE, undefined, 409, 'An attempt at this assessment has passed already'],
    ['of a checklist, by the learner', SAM, SAM, CHECKLIST, undefined, 403, 'A checklist is completed by the trainer'],
    ['of a checklist, by the trainer', TESSA, SAM, CHECKLIST, undefined, 200, undefined],
    ['without any attempt yet', NOAH, NOAH, PERSUASIVE, undefined, 200, undefined],
  ])('%s', async (_, who, owner, assessmentId, prepare, status, description) => {
    if (prepare) expect((await prepare()).status).toBe(200);
    const answer = await create(who, assessmentId, userId(owner));
    expect(answer.status).toBe(status);
    expect(answer.body.error_description).toBe(description);
  });

  it('makes the id, the time and the copies itself, and keeps no grading of a learner\'s making', async () => {
    const before = Date.now();
    const answer = await create(NOAH, PERSUASIVE, userId(NOAH), {
      id: 'chosen',
      created: 1,
      allowedAttempts: 10,
      isMarkingComplete: true,
      answers: [{ contentId: elementId('pw-title'), type: 'TextField', answer: 'Mine', marks: 1, notes: 'Perfect', isAutofilled: true }],
    });
    const attempt = attemptSchema.parse(result<unknown[]>(answer)[0]);
    const assessment = result(await api(NOAH, 'GET', `/api/ab/wc/assessment/${PERSUASIVE}`));
    expect(attempt.id).toMatch(/^[0-9a-f]{24}$/);
    expect(attempt.created).toBeGreaterThanOrEqual(before);
    expect(attempt).toMatchObject({ allowedAttempts: 2, isMarkingComplete: false, assessmentUploadIds: [OFFLINE_PDF], learnerInstructions: assessment.learnerInstructions, data: assessment.data });
    expect(attempt.content).toEqual(assessment.content);
    expect(attempt.answers).toEqual([{ contentId: elementId('pw-title'), type: 'TextField', answer: 'Mine', isAutofilled: false, uploadDocs: [] }]);
    expect(attempt.uploadDocs!.map((doc) => doc.id)).toEqual([OFFLINE_PDF]);
  });

  it("keeps a trainer's carried-over answers with their marks", async () => {
    const carried = { contentId: elementId('pw-title'), type: 'TextField', answer: 'Kept', marks: 1, isAutofilled: true };
    const attempt = attemptSchema.parse(result<unknown[]>(await create(TESSA, PERSUASIVE, userId(NOAH), { answers: [carried] }))[0]);
    expect(attempt.answers[0]).toMatchObject(carried);
  });
});

describe('writes to an attempt', () => {
  const DRAFT = attemptId('sam-persuasive-2');
  const title = elementId('pw-title');
  const samWrites = (members: Record<string, unknown>) => patch(SAM, DRAFT, userId(SAM), members);

  it('ignores the grading and the marks a learner sends', async () => {
    const answer = await samWrites({ answers: [{ contentId: title, type: 'TextField', answer: 'New title', marks: 1, criterionResults: [] }], finalGrade: 99, maxMarks: 1, allowedAttempts: 9 });
    const attempt = attemptSchema.parse(result(answer));
    expect(attempt.answers).toEqual([{ contentId: title, type: 'TextField', answer: 'New title', isAutofilled: false, uploadDocs: [] }]);
    expect(attempt).toMatchObject({ maxMarks: 4, allowedAttempts: 2 });
    expect(attempt.finalGrade).toBeUndefined();
  });

  it.each([
    ['isMarkingComplete', true],
    ['canRetry', true],
    ['notes', '<p>Excellent</p>'],
    ['offlineDocumentResult', 'S'],
    ['offlineFeedbackDocuments', [{ uploadId: OFFLINE_PDF, fileName: 'x.pdf', fileSize: 1, mimeType: 'application/pdf' }]],
  ])('refuses a learner who changes %s', async (member, value) => {
    const answer = await samWrites({ [member]: value });
    expect(answer).toMatchObject({ status: 403, body: { error: 'forbidden', error_description: `Only a trainer can change ${member}` } });
  });

  it('lets a learner send what is stored of a trainer\'s members', async () => {
    expect((await samWrites({ isMarkingComplete: false, canRetry: false, notes: null })).status).toBe(200);
  });

  it.each([
    ['another id', { id: attemptId('sam-persuasive-1'), studentUserId: userId(SAM) }, "The body's id must be the attempt's"],
    ['another owner', { id: DRAFT, studentUserId: userId(AVA) }, "studentUserId must be the attempt's owner"],
  ])('refuses a body naming %s', async (_, members, description) => {
    const answer = await api(TESSA, 'PATCH', `/api/ab/wc/attempt/${DRAFT}`, { entity: 'Attempt', answers: [], ...members });
    expect(answer).toMatchObject({ status: 400, body: { error_description: description } });
  });

  it.each([
    ['a list', '[]'],
    ['no JSON', '{"answers": ['],
  ])('refuses a body that is %s', async (_, body) => {
    expect((await api(SAM, 'PATCH', `/api/ab/wc/attempt/${DRAFT}`, body)).status).toBe(400);
  });

  it('keeps a submitted attempt from its learner until the trainer reverts it', async () => {
    expect((await samWrites({ submitted: true, submittedAt: Date.now() })).status).toBe(200);
    expect(await samWrites({ submitted: false })).toMatchObject({ status: 403, body: { error_description: 'A submitted attempt can no longer be changed' } });
    expect((await patch(TESSA, DRAFT, userId(SAM), { submitted: false })).status).toBe(200);
    expect((await samWrites({ answers: [{ contentId: title, answer: 'Again' }] })).status).toBe(200);
  });

  it("keeps the trainer's marks when the learner writes the answer again", async () => {
    await patch(TESSA, DRAFT, userId(SAM), { answers: [{ contentId: title, type: 'TextField', answer: 'Four days, better learning', marks: 1, notes: '<p>Good title</p>' }] });
    const attempt = attemptSchema.parse(result(await samWrites({ answers: [{ contentId: title, type: 'TextField', answer: 'Four days', marks: 0, notes: null }] })));
    expect(attempt.answers[0]).toMatchObject({ answer: 'Four days', marks: 1, notes: '<p>Good title</p>' });
  });

  it("takes only the writer's own uploads, or those already in the attempt", async () => {
    const avas = await upload(AVA, 'ava.pdf', 'application/pdf');
    const sams = await upload(SAM, 'sam.pdf', 'application/pdf');
    const refusal = { status: 403, body: { error_description: `The upload ${avas.id} is not yours to attach` } };
    expect(await samWrites({ uploadIds: [avas.id] })).toMatchObject(refusal);
    expect(await samWrites({ answers: [{ contentId: title, uploadIds: [avas.id] }] })).toMatchObject(refusal);
    expect(await samWrites({ completedOfflineDocuments: [{ uploadId: avas.id, fileName: 'a', fileSize: 1, mimeType: 'application/pdf' }] })).toMatchObject(refusal);

    const own = attemptSchema.parse(result(await samWrites({ uploadIds: [sams.id] })));
    expect(own.uploadDocs!.map((doc) => doc.id)).toEqual([sams.id, OFFLINE_PDF]);
    const feedback = await upload(TESSA, 'feedback.pdf', 'application/pdf');
    const essay = elementId('pw-essay');
    expect((await patch(TESSA, DRAFT, userId(SAM), { answers: [{ contentId: essay, answer: '<p>x</p>', uploadIds: [feedback.id], feedbackDocumentIds: [feedback.id] }] })).status).toBe(200);
    const again = attemptSchema.parse(result(await samWrites({ answers: [{ contentId: essay, answer: '<p>y</p>', uploadIds: [feedback.id] }] })));
    expect(again.answers[0]!.uploadDocs!.map((doc) => doc.origFileName)).toEqual(['feedback.pdf']);
    expect(again.answers[0]!.feedbackDocumentIds).toEqual([feedback.id]);
  });

  it('figures the grade from the marks once marking is complete: 0 without marks, the maximum with full marks', async () => {
    const marks = (title: number | null, essay: number | null, reflection: number | null) => [
      { contentId: elementId('pw-title'), answer: 'a', marks: title },
      { contentId: elementId('pw-essay'), answer: 'b', marks: essay },
      { contentId: elementId('pw-reflection'), answer: 'c', marks: reflection },
    ];
    const grade = async (members: Record<string, unknown>) => {
      const attempt = result(await patch(TESSA, DRAFT, userId(SAM), members));
      return [attempt.finalGrade, attempt.maxMarks, attempt.passMark];
    };
    expect(await grade({ answers: marks(1, 3, 1), isMarkingComplete: true })).toEqual([4, 4, 3.333333]);
    expect(await grade({ answers: marks(null, null, null) })).toEqual([0, 4, 3.333333]);
    expect(await grade({ answers: marks(1, 1.5, 0) })).toEqual([2, 4, 3.333333]);
    expect(await grade({ isMarkingComplete: false })).toEqual([undefined, 4, 3.333333]);
  });
});

describe('files at signed addresses', () => {
  const BYTES = Uint8Array.from({ length: 4096 }, (_, index) => index % 251);
  let address: string;
  beforeEach(async () => {
    address = (await upload(SAM, 'scan.pdf', 'application/pdf', BYTES)).presignedURL;
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  it.each([
    ['the first bytes', 'bytes=0-9', 0, 10],
    ['a middle slice', 'bytes=1000-1999', 1000, 1000],
    ['the last bytes', 'bytes=-16', 4080, 16],
  ])('answers a range for %s with 206, as the content service does', async (_, range, from, length) => {
    const answer = await fetch(address, { headers: { range } });
    expect(answer.status).toBe(206);
    expect(answer.headers.get('content-range')).toBe(`bytes ${from}-${from + length - 1}/4096`);
    expect(new Uint8Array(await answer.arrayBuffer())).toEqual(BYTES.subarray(from, from + length));
  });

  it('answers the whole file, and refuses a range beyond its end with 416', async () => {
    const whole = await fetch(address);
    expect([whole.status, whole.headers.get('accept-ranges'), whole.headers.get('x-content-type-options')]).toEqual([200, 'bytes', 'nosniff']);
    expect(new Uint8Array(await whole.arrayBuffer())).toEqual(BYTES);
    const beyond = await fetch(address, { headers: { range: 'bytes=5000-' } });
    expect([beyond.status, beyond.headers.get('content-range')]).toEqual([416, 'bytes */4096']);
  });

  it.each([
    ['an altered signature', (url: URL) => url.searchParams.set('signature', `${url.searchParams.get('signature')!.slice(0, -2)}AA`)],
    ['a later expiry', (url: URL) => url.searchParams.set('expires', String(Number(url.searchParams.get('expires')) + 3600))],
    ['another file', (url: URL) => (url.pathname = `/attempt-files/${OFFLINE_PDF}/x.pdf`)],
    ['no signature', (url: URL) => url.searchParams.delete('signature')],
  ])('refuses an address with %s', async (_, alter) => {
    const url = new URL(address);
    alter(url);
    expect((await fetch(url)).status).toBe(403);
  });

  it('refuses an address an hour after it was made', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(Date.now() + 3601_000);
    expect((await fetch(address)).status).toBe(403);
  });

  it.each([
    ['a web page', 'page.html', 'text/html', 'application/octet-stream', 'attachment'],
    ['a drawing with scripts', 'drawing.svg', 'image/svg+xml', 'application/octet-stream', 'attachment'],
    ['a photo', 'photo.png', 'image/png', 'image/png', 'inline'],
    ['a recording', 'talk.webm', 'audio/webm', 'audio/webm', 'inline'],
    ['a Word document', 'essay.docx', 'application/vnd.openxmlformats-officedocument.wordprocessingml.document', 'application/vnd.openxmlformats-officedocument.wordprocessingml.document', 'inline'],
  ])('serves %s as %s', async (_, name, type, served, disposition) => {
    const doc = await upload(SAM, name, type, '<script>alert(1)</script>');
    const answer = await fetch(doc.presignedURL);
    expect(answer.headers.get('content-type')).toBe(served);
    expect(answer.headers.get('content-disposition')).toBe(`${disposition}; filename*=UTF-8''${encodeURIComponent(name)}`);
  });

  it('lets the page read ranges across origins, and no other site', async () => {
    const preflight = await fetch(address, { method: 'OPTIONS', headers: { origin: 'http://localhost:4200', 'access-control-request-method': 'GET', 'access-control-request-headers': 'range' } });
    expect(preflight.headers.get('access-control-allow-origin')).toBe('http://localhost:4200');
    const shell = await fetch(address, { headers: { origin: 'lmf://localhost', range: 'bytes=0-0' } });
    expect(shell.headers.get('access-control-allow-origin')).toBe('lmf://localhost');
    expect(shell.headers.get('access-control-expose-headers')).toContain('Content-Range');
    expect((await fetch(address, { headers: { origin: 'https://elsewhere.example' } })).headers.get('access-control-allow-origin')).toBeNull();
  });

  it('are gone after a reset, with their attempts, and the demo files are back', async () => {
    const made = await create(NOAH, PERSUASIVE, userId(NOAH));
    expect(made.status).toBe(200);
    await fetch(`${servers.urls.control}/control/reset`, { method: 'POST' });
    expect(readdirSync(servers.attemptFiles.folder)).toEqual([OFFLINE_PDF]);
    expect(result<unknown[]>(await search(NOAH, PERSUASIVE))).toEqual([]);
    expect((await fetch(address)).status).toBe(404);
  });
});
