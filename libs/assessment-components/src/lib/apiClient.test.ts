import { describe, expect, it } from 'vitest';
import { createApiClient } from './apiClient';
import { ApiError } from './model';

interface Sent {
  url: string;
  init: RequestInit;
}

function serviceAnswering(status: number, body: unknown) {
  const sent: Sent[] = [];
  const fetch = async (url: RequestInfo | URL, init: RequestInit = {}) => {
    sent.push({ url: String(url), init });
    return new Response(typeof body === 'string' ? body : JSON.stringify(body), { status });
  };
  return { sent, client: createApiClient('token-1', { baseUrl: 'http://api.test/api/v14/', fetch }) };
}

const assessment = { id: 'a 1', name: 'Persuasive writing', year: 2026 };

describe('the contract client', () => {
  it('calls a resource with the bearer token and hands back its checked result', async () => {
    const { sent, client } = serviceAnswering(200, { result: assessment });
    const read = await client.call('@get/assessment/:id', { params: { id: 'a 1' }, query: { expand: 'assessmentGroup' } });
    expect(read).toMatchObject({ name: 'Persuasive writing', allowedAttempts: 1, content: [] });
    expect(sent[0]!.url).toBe('http://api.test/api/v14/assessment/a%201?expand=assessmentGroup');
    expect(sent[0]!.init).toMatchObject({ method: 'GET', headers: { Authorization: 'Bearer token-1', Accept: 'application/json' } });
  });

  it('sends a change as JSON without the defaults of a full record', async () => {
    const { sent, client } = serviceAnswering(200, { result: assessment });
    await client.call('@patch/assessment/:id', { params: { id: 'a1' }, body: { entity: 'Assessment', description: 'New' } });
    expect(sent[0]!.init.method).toBe('PATCH');
    expect(JSON.parse(String(sent[0]!.init.body))).toEqual({ entity: 'Assessment', description: 'New' });
    expect((sent[0]!.init.headers as Record<string, string>)['Content-Type']).toBe('application/json');
  });

  it.each([
    ['a refusal with the service\'s message', 404, { message: 'No such assessment', errors: [{ field: 'id', message: 'unknown', type: 'x' }] }, 'No such assessment'],
    ['a refusal without one', 500, 'Internal error', 'An unknown error occurred.'],
    ['a good status without a result', 200, { data: assessment }, 'An unknown error occurred.'],
    ['a result of the wrong shape', 200, { result: { id: 'a1' } }, /^Invalid answer to @get\/assessment\/:id/],
  ])('throws an ApiError on %s', async (_, status, body, message) => {
    const { client } = serviceAnswering(status, body);
    const call = client.call('@get/assessment/:id', { params: { id: 'a1' } });
    await expect(call).rejects.toBeInstanceOf(ApiError);
    await expect(call).rejects.toThrow(message);
  });

  it('refuses a submission id that is no ObjectId before sending anything', async () => {
    const { sent, client } = serviceAnswering(200, { result: {} });
    await expect(client.call('@get/submission/:id', { params: { id: 'nope' } })).rejects.toThrow('Invalid MongoDB ObjectId');
    expect(sent).toEqual([]);
  });
});
