import type * as ApiClient from '@lumenleaf/api-client';
import { beforeEach, describe, expect, it, vi } from 'vitest';

const sent: Array<{ path: string; request: Record<string, unknown> }> = [];
let next: () => Response = () => new Response('{"result":null}');
vi.mock('@lumenleaf/api-client', async (original) => ({
  ...(await original<typeof ApiClient>()),
  assessmentFetch: (path: string, request: Record<string, unknown>) => {
    sent.push({ path, request });
    return Promise.resolve(next());
  },
}));

const client = await import('./attemptClient');
const answer = (body: string | null, status = 200) => new Response(body, { status });

beforeEach(() => {
  sent.length = 0;
});

describe('reading a save’s answer', () => {
  it.each<[string, Response, unknown]>([
    ['204', answer(null, 204), undefined],
    ['the result', answer('{"result":{"id":"t1"}}'), { id: 't1' }],
    ['a 2xx body that is no JSON', answer('ok!'), 'Invalid attempt update response'],
    ['the result’s description first', answer('{"result":{"error":"e","error_description":"inner"},"error_description":"outer"}', 400), 'Failed to update attempt (400): inner'],
    ['then the answer’s description', answer('{"error":"e","error_description":"outer","message":"m"}', 400), 'Failed to update attempt (400): outer'],
    ['then message', answer('{"error":"e","message":"m"}', 403), 'Failed to update attempt (403): m'],
    ['then the error member', answer('{"error":"e","errors":["a"]}', 403), 'Failed to update attempt (403): e'],
    ['then errors, as JSON', answer('{"errors":[{"field":"answers"}]}', 422), 'Failed to update attempt (422): [{"field":"answers"}]'],
    ['then the raw body', answer('Bad Gateway', 502), 'Failed to update attempt (502): Bad Gateway'],
    ['no detail at all', answer('', 500), 'Failed to update attempt (500)'],
    ['an error member in a success', answer('{"result":{"error":{"code":1}}}'), 'Failed to update attempt (200): {"code":1}'],
  ])('%s', async (_, response, expected) => {
    const read = client.readUpdateAnswer(response);
    if (typeof expected === 'string') await expect(read).rejects.toThrow(expected);
    else await expect(read).resolves.toEqual(expected);
  });
});

describe('reading an upload’s answer', () => {
  it.each<[string, Response, unknown]>([
    ['the upload', answer('{"result":{"id":"u1","origFileName":"a.pdf"}}'), { id: 'u1', origFileName: 'a.pdf' }],
    ['a 2xx body that is no JSON', answer('done'), 'Invalid file upload response'],
    ['the error member first', answer('{"error":"too big","detail":"d"}', 413), 'Failed to upload file (413): too big'],
    ['then detail', answer('{"detail":"d","message":"m"}', 400), 'Failed to upload file (400): d'],
    ['then message', answer('{"message":"m"}', 400), 'Failed to upload file (400): m'],
    ['then the raw body', answer('nope', 500), 'Failed to upload file (500): nope'],
    ['no body', answer('', 500), 'Failed to upload file (500)'],
    ['a blank id', answer('{"result":{"id":"  "}}'), 'Invalid file upload response: missing upload ID'],
    ['no result', answer('{}'), 'Invalid file upload response: missing upload ID'],
  ])('%s', async (_, response, expected) => {
    const read = client.readUploadAnswer(response);
    if (typeof expected === 'string') await expect(read).rejects.toThrow(expected);
    else await expect(read).resolves.toEqual(expected);
  });
});

describe('the operations', () => {
  it('fail with "Not authenticated" without a token and send nothing', async () => {
    for (const call of [
      () => client.searchAttempts(null, 'a1'),
      () => client.getAttempt(undefined, 't1'),
      () => client.getAssessment('', 'a1'),
      () => client.createAttempt(null, 'a1', 'u1', [], false),
      () => client.patchAttempt(null, 't1', 'u1', {}),
      () => client.uploadAssessmentFile(null, new File(['x'], 'x.txt')),
    ]) {
      await expect(call()).rejects.toThrow('Not authenticated');
    }
    expect(sent).toEqual([]);
  });

  it('search with and without the user, asking for JSON; an absent result is the empty list', async () => {
    await expect(client.searchAttempts('tok', 'a1')).resolves.toEqual([]);
    await client.searchAttempts('tok', 'a1', 'u1');
    expect(sent.map(({ path, request }) => [path, request.query, request.accept])).toEqual([
      ['/api/ab/wc/attempt/search', [['assessmentId', 'a1']], 'application/json'],
      ['/api/ab/wc/attempt/search', [['assessmentId', 'a1'], ['userId', 'u1']], 'application/json'],
    ]);
  });

  it('create a list of one attempt for the owner and answer its first record', async () => {
    next = () => answer('{"result":[{"id":"t9"}]}');
    await expect(client.createAttempt('tok', 'a 1', 'u1', [], false)).resolves.toEqual({ id: 't9' });
    expect(sent[0]!.request).toMatchObject({ method: 'POST', body: [{ entity: 'Attempt', assessmentId: 'a 1', userId: 'u1', studentUserId: 'u1', answers: [], submitted: false }] });
    await expect(client.createAttempt('tok', 'a1', ' ', [], false)).rejects.toThrow('Student user ID is required to save an attempt.');
  });

  it('patch without upload documents at any depth, keeping the upload ids, with the action when given', async () => {
    next = () => answer(null, 204);
    const doc = { id: 'd1', origFileName: 'a.pdf' };
    const updates = {
      uploadDocs: [doc],
      answers: [
        { contentId: 'q1', uploadIds: ['d1'], uploadDocs: [doc], isAutofilled: false },
        { contentId: 'g1', isAutofilled: false, answers: [{ contentId: 'q2', uploadIds: ['d2'], uploadDocs: [doc], isAutofilled: false, answers: [{ contentId: 'q3', uploadDocs: [doc], isAutofilled: false }] }] },
      ],
      submitted: true,
    };
    await client.patchAttempt('tok', 't/1', 'u1', updates, 'submitted');
    const { path, request } = sent[0]!;
    expect(path).toBe('/api/ab/wc/attempt/t%2F1');
    expect(request.method).toBe('PATCH');
    expect(JSON.stringify(request.body)).not.toContain('uploadDocs');
    expect(request.body).toEqual({
      answers: [
        { contentId: 'q1', uploadIds: ['d1'], isAutofilled: false },
        { contentId: 'g1', isAutofilled: false, answers: [{ contentId: 'q2', uploadIds: ['d2'], isAutofilled: false, answers: [{ contentId: 'q3', isAutofilled: false }] }] },
      ],
      submitted: true,
      entity: 'Attempt',
      id: 't/1',
      action: 'submitted',
      studentUserId: 'u1',
    });
  });

  it.each([
    ['report.final.pdf', 'pdf'],
    ['README', 'README'],
  ])('upload %s with the extension %s', async (name, ext) => {
    next = () => answer('{"result":{"id":"u1"}}');
    await client.uploadAssessmentFile('tok', new File(['x'], name, { type: 'application/pdf' }));
    expect(sent[0]!.request.query).toEqual([
      ['fileName', name],
      ['fileExt', ext],
      ['mimeType', 'application/pdf'],
    ]);
    expect((sent[0]!.request.body as FormData).get('file')).toBeInstanceOf(File);
  });
});

describe('the owner of an attempt', () => {
  it.each<[string, Record<string, string | undefined>, string]>([
    ['studentUserId first', { studentUserId: 's1', userId: 'u1' }, 's1'],
    ['else userId', { userId: 'u1' }, 'u1'],
    ['a blank owner fails', { studentUserId: ' ' }, 'Student user ID is required to save an attempt.'],
    ['a missing owner fails', {}, 'Student user ID is required to save an attempt.'],
  ])('%s', (_, attempt, expected) => {
    if (expected.startsWith('Student')) expect(() => client.getAttemptStudentUserId(attempt)).toThrow(expected);
    else expect(client.getAttemptStudentUserId(attempt)).toBe(expected);
  });
});
