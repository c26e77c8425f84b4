import { describe, expect, it } from 'vitest';
import { ensureOkResponse, getAllResult, isConflict, isRefusal, markConflict, markRefusal, ownContentResult, RequestFailure } from './answers';

const answer = (status: number, body: unknown) =>
  new Response(typeof body === 'string' ? body : JSON.stringify(body), { status });

describe('getAllResult', () => {
  it.each([
    ['a 200 with an error', answer(200, { error: 'Token is absent' }), "Your books couldn't be loaded: Token is absent"],
    ['a 200 without result', answer(200, { error: null }), "Your books couldn't be loaded (200)"],
    ['a body that is not JSON', answer(502, '<html>Bad gateway</html>'), "Your books couldn't be loaded (502)"],
    ['a 503 with a result', answer(503, { result: { books: [] } }), "Your books couldn't be loaded (503)"],
    [
      'an empty offline copy',
      answer(200, { result: { books: [] }, offlineCache: { empty: true } }),
      "Your books couldn't be loaded (offline, and nothing saved on this device)",
    ],
  ])('fails on %s', async (_case, response, message) => {
    await expect(getAllResult(response, 'Your books')).rejects.toThrow(message);
  });

  it('gives the result of a good answer', async () => {
    await expect(getAllResult(answer(200, { result: { books: [{ id: 'b1' }] } }), 'Your books')).resolves.toEqual({ books: [{ id: 'b1' }] });
  });
});

describe('ensureOkResponse', () => {
  it.each([
    [409, { error: 'Changed meanwhile' }, 'Changed meanwhile', 'conflict'],
    [400, { error: { message: 'Bad note' } }, 'Bad note', 'refused'],
    [403, '', 'Request failed with status 403', 'refused'],
    [408, {}, 'Request failed with status 408', undefined],
    [429, {}, 'Request failed with status 429', undefined],
    [500, { error: 'Boom' }, 'Boom', undefined],
    [200, { result: { error: 'Language filter' } }, 'Language filter', 'refused'],
    [200, { result: null, error: 'Not your note' }, 'Not your note', 'refused'],
  ])('refuses status %i %j', async (status, body, message, code) => {
    const failure = await ensureOkResponse(answer(status, body)).catch((error: unknown) => error);
    expect(failure).toBeInstanceOf(RequestFailure);
    expect(failure).toMatchObject({ message, status, code });
  });

  it('passes a success on, body unread, also one that is not JSON', async () => {
    const ok = await ensureOkResponse(answer(200, { result: { id: 'n1' } }));
    await expect(ok.json()).resolves.toEqual({ result: { id: 'n1' } });
    await expect(ensureOkResponse(answer(200, 'done'))).resolves.toBeInstanceOf(Response);
  });
});

describe('refusal and conflict tests', () => {
  it.each([
    [{ code: 'refused' }, true, false],
    [{ code: 'conflict' }, true, true],
    [{ status: 409 }, true, true],
    [{ status: 404 }, true, false],
    [{ status: 408 }, false, false],
    [{ status: 429 }, false, false],
    [{ status: 503 }, false, false],
    [new Error('Failed to fetch'), false, false],
    ['a text', false, false],
  ])('%j: refusal %s, conflict %s', (error, refusal, conflict) => {
    expect(isRefusal(error)).toBe(refusal);
    expect(isConflict(error)).toBe(conflict);
  });

  it('adds the code a status calls for, so it survives a rejected action', () => {
    expect(markConflict(Object.assign(new Error('x'), { status: 409 }))).toMatchObject({ code: 'conflict' });
    expect(markConflict(Object.assign(new Error('x'), { status: 400 }))).not.toHaveProperty('code');
    expect(markRefusal(Object.assign(new Error('x'), { status: 400 }))).toMatchObject({ code: 'refused' });
    expect(markRefusal(Object.assign(new Error('x'), { status: 500 }))).not.toHaveProperty('code');
  });
});

describe('ownContentResult', () => {
  it.each([
    [answer(200, { result: { error: 'Too large' } }), 'Uploading the file: Too large'],
    [answer(500, 'oops'), 'Uploading the file failed. Please try again.'],
    [answer(400, { error: 'Bad type' }), 'Uploading the file: Bad type'],
  ])('fails with the phrase', async (response, message) => {
    await expect(ownContentResult(response, 'Uploading the file')).rejects.toThrow(message);
  });
});
