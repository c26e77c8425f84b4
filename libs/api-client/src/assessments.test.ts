import { HttpError } from '@lumenleaf/fetch-wrapper';
import { describe, expect, it } from 'vitest';
import { assessmentFetch, getAssessment, loadAssessmentGroup, mapWithConcurrency, searchAttempts, unwrapResult } from './assessments';
import { routeFetchTo, scriptedFetch, type Answer } from './testing';

const GROUP = '64b000000000000000000001';
const SEARCH = '/api/lmf/v14/search/advanced/assessment';
const member = (id: string, more: Record<string, unknown> = {}) => ({ id, assessmentGroupId: GROUP, deleted: false, lifecycleStatus: 'published', ...more });
const page = (items: unknown[], moreAvailable = false, nextOffset?: number) => ({ body: { result: { items, moreAvailable, ...(nextOffset === undefined ? {} : { nextOffset }) } } });

function groupServer(pages: Answer[], record: Answer = { body: { result: { name: 'Novel Study' } } }) {
  const network = scriptedFetch().on('GET', `/api/lmf/v14/assessment_group/${GROUP}`, record);
  for (const answer of [...pages].reverse()) network.once('POST', SEARCH, answer);
  return routeFetchTo(network);
}

describe('loadAssessmentGroup', () => {
  it('reads two pages, keeps a repeated id in its first place, and orders by sortOrder with ties by id', async () => {
    const network = groupServer([
      page([member('c', { sortOrder: 2 }), member('b'), member('a', { sortOrder: 2 })], true, 3),
      page([member('b', { sortOrder: 1 }), member('d'), member('other', { assessmentGroupId: 'x' }), member('gone', { deleted: true }), member('draft', { lifecycleStatus: 'draft' })]),
    ]);
    await expect(loadAssessmentGroup(GROUP, 'tok')).resolves.toEqual({ name: 'Novel Study', assessmentIds: ['b', 'a', 'c', 'd'] });
    const bodies = network.to(SEARCH).map((request) => request.body as { offset: number; limit: number; order: string });
    expect(bodies.map((body) => body.offset)).toEqual([0, 3]);
    expect(bodies[0]).toMatchObject({ collection: 'assessments', limit: 200, order: 'id' });
    expect(network.to(SEARCH)[0]!.headers).toMatchObject({ Authorization: 'Bearer tok', Accept: 'application/json' });
  });

  it('keeps the first place of an id seen again', async () => {
    groupServer([page([member('z'), member('y')], true, 2), page([member('z')])]);
    await expect(loadAssessmentGroup(GROUP, 'tok')).resolves.toMatchObject({ assessmentIds: ['y', 'z'] });
    groupServer([page([member('z', { sortOrder: 1 }), member('y', { sortOrder: 1 })])]);
    await expect(loadAssessmentGroup(GROUP, 'tok')).resolves.toMatchObject({ assessmentIds: ['y', 'z'] });
  });

  it.each<[string, Answer[], Answer | undefined, string]>([
    ['a nextOffset that does not grow', [page([member('a')], true, 0)], undefined, 'Invalid assessment search pagination'],
    ['a nextOffset that is not whole', [page([member('a')], true, 1.5)], undefined, 'Invalid assessment search pagination'],
    ['a member without an id', [page([{ ...member(''), id: ' ' }])], undefined, 'Invalid assessment group member'],
    ['an item that is no object', [page(['a'])], undefined, 'Invalid assessment group member'],
    ['a page without moreAvailable', [{ body: { result: { items: [] } } }], undefined, 'Invalid assessment search response'],
    ['a refused search', [{ status: 500, body: {} }], undefined, 'Failed to load group assessments'],
    ['a search refused in its body', [{ body: { result: null, error: 'forbidden' } }], undefined, 'Failed to load group assessments'],
    ['a refused record', [], { status: 403, body: { error: 'forbidden' } }, 'Failed to load assessment group (403)'],
    ['a record refused in its result', [], { body: { result: { error: 'nope' } } }, 'Failed to load assessment group'],
    ['no record', [], { body: { result: 'x' } }, 'Invalid assessment group response'],
  ])('fails on %s', async (_, pages, record, message) => {
    groupServer(pages, record);
    await expect(loadAssessmentGroup(GROUP, 'tok')).rejects.toThrow(message);
  });

  it('names a group without a name "Assessment group", and asks nothing without a token', async () => {
    groupServer([page([])], { body: { result: { name: '  ' } } });
    await expect(loadAssessmentGroup(GROUP, 'tok')).resolves.toEqual({ name: 'Assessment group', assessmentIds: [] });
    const network = groupServer([]);
    await expect(loadAssessmentGroup(GROUP, '')).rejects.toThrow('Not authenticated');
    expect(network.requests).toHaveLength(0);
  });
});

describe('getAssessment and searchAttempts', () => {
  it.each<[string, Answer, string]>([
    ['a refusal', { status: 404, body: { result: null, error: 'not_found' } }, 'Failed to load assessment (404)'],
    ['an error in the answer', { body: { result: null, error: 'Gone away' } }, 'Gone away'],
    ['a result that is no object', { body: { result: [] } }, 'Invalid assessment response'],
  ])('an assessment fails on %s', async (_, answer, message) => {
    routeFetchTo(scriptedFetch().on('GET', '/api/ab/wc/assessment/a%201', answer));
    await expect(getAssessment('a 1', 'tok')).rejects.toThrow(message);
  });

  it.each<[string, Answer, string | unknown[]]>([
    ['null', { body: { result: null } }, []],
    ['a list', { body: { result: [{ id: 't1', assessmentId: 'a1' }] } }, [{ id: 't1', assessmentId: 'a1' }]],
    ['a refusal', { status: 403, body: { error: 'forbidden' } }, 'Failed to load assessment attempts'],
    ['an error in the result', { body: { result: { error: 'x' } } }, 'Failed to load assessment attempts'],
    ['an object', { body: { result: {} } }, 'Invalid assessment attempts response'],
  ])('attempts answered with %s', async (_, answer, expected) => {
    const network = routeFetchTo(scriptedFetch().on('GET', '/api/ab/wc/attempt/search', answer));
    const read = searchAttempts('a1', 'u1', 'tok');
    if (typeof expected === 'string') await expect(read).rejects.toThrow(expected);
    else await expect(read).resolves.toEqual(expected);
    expect(network.requests[0]!.url.search).toBe('?assessmentId=a1&userId=u1');
  });
});

describe('mapWithConcurrency', () => {
  const deferred = () => {
    let resolve!: (value: number) => void;
    let reject!: (error: Error) => void;
    const promise = new Promise<number>((yes, no) => ((resolve = yes), (reject = no)));
    return { promise, resolve, reject };
  };

  it('keeps the items’ order whatever order the loads end in, with never more than 6 in flight', async () => {
    const waits = Array.from({ length: 20 }, deferred);
    let now = 0;
    let most = 0;
    const done = mapWithConcurrency(waits, async (wait, index) => {
      now += 1;
      most = Math.max(most, now);
      const value = await wait.promise;
      now -= 1;
      return value * 10 + index;
    });
    // End them last first: each end lets the next item start at once.
    for (let index = waits.length - 1; index >= 0; index--) {
      await Promise.resolve();
      waits[(index * 7) % waits.length]!.resolve(1);
      await new Promise((resolve) => setTimeout(resolve, 0));
    }
    await expect(done).resolves.toEqual(waits.map((_, index) => 10 + index));
    expect(most).toBe(6);
  });

  it('fails with the first failure and starts nothing after it', async () => {
    const started: number[] = [];
    const done = mapWithConcurrency([0, 1, 2, 3, 4, 5, 6, 7, 8, 9], async (item) => {
      started.push(item);
      await new Promise((resolve) => setTimeout(resolve, item === 1 ? 0 : 5));
      if (item === 1) throw new Error('first');
      if (item === 2) throw new Error('second');
      return item;
    });
    await expect(done).rejects.toThrow('first');
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(started).toEqual([0, 1, 2, 3, 4, 5]);
  });

  it('answers an empty list at once', async () => {
    await expect(mapWithConcurrency([], async () => 1)).resolves.toEqual([]);
  });
});

describe('unwrapResult', () => {
  const answer = (body: string | null, status = 200, statusText = '') => new Response(body, { status, statusText });
  it.each<[string, Response, unknown]>([
    ['a result', answer('{"result":{"id":"t1"}}'), { id: 't1' }],
    ['no body (204)', answer(null, 204), undefined],
    ['a body without a result', answer('{}'), undefined],
    ['text that is no JSON', answer('<html>', 502, 'Bad Gateway'), 'Attempt API request failed (502): Bad Gateway'],
    ['text that is no JSON, without a status text', answer('<html>', 200), 'Attempt API request failed (200): unexpected response'],
    ['the result’s description first', answer('{"result":{"error":"e","error_description":"inner"},"error_description":"outer"}', 400), 'Attempt API request failed (400): inner'],
    ['then the answer’s description', answer('{"error":"x","error_description":"No such attempt","detail":"d"}', 404), 'Attempt API request failed (404): No such attempt'],
    ['then detail', answer('{"error":"x","detail":"d","message":"m"}', 404), 'Attempt API request failed (404): d'],
    ['then message', answer('{"error":"x","message":"m"}', 404), 'Attempt API request failed (404): m'],
    ['then the error member', answer('{"error":"x"}', 404, 'Not Found'), 'Attempt API request failed (404): x'],
    ['then the status text', answer('{}', 500, 'Server Error'), 'Attempt API request failed (500): Server Error'],
    ['a detail that is no text', answer('{"error":{"code":7}}', 409), 'Attempt API request failed (409): {"code":7}'],
    ['an error member in a success', answer('{"result":{"error":"locked"}}', 200), 'Attempt API request failed (200): locked'],
  ])('%s', async (_, response, expected) => {
    const read = unwrapResult(response);
    if (typeof expected === 'string' && expected.startsWith('Attempt API')) await expect(read).rejects.toThrow(expected);
    else await expect(read).resolves.toEqual(expected);
  });
});

describe('assessmentFetch', () => {
  it('turns a refusal raised by the transport back into a response with its status and body', async () => {
    const body = '{"error":"x","error_description":"No such attempt"}';
    routeFetchTo(scriptedFetch().on('GET', '/api/ab/wc/attempt/t1', new HttpError(404, body)));
    const response = await assessmentFetch('/api/ab/wc/attempt/t1', { token: 'tok' });
    expect(response.status).toBe(404);
    await expect(unwrapResult(response)).rejects.toThrow('Attempt API request failed (404): No such attempt');
  });

  it('lets a failure without an answer through unchanged', async () => {
    const offline = new TypeError('Failed to fetch');
    routeFetchTo(scriptedFetch().on('GET', '/api/ab/wc/attempt/t1', offline));
    await expect(assessmentFetch('/api/ab/wc/attempt/t1', { token: 'tok' })).rejects.toBe(offline);
  });

  it('sends PATCH with the Accept it is given', async () => {
    const network = routeFetchTo(scriptedFetch().on('PATCH', '/api/ab/wc/attempt/t1', { body: { result: {} } }));
    await assessmentFetch('/api/ab/wc/attempt/t1', { token: 'tok', method: 'PATCH', body: { id: 't1' }, accept: 'text/plain' });
    expect(network.requests[0]).toMatchObject({ method: 'PATCH', headers: { Accept: 'text/plain', 'Content-Type': 'application/json', Authorization: 'Bearer tok' } });
  });
});
