import { QueryClient } from '@tanstack/react-query';
import { HttpError } from '@lumenleaf/fetch-wrapper';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { LIST_QUERY, retryDelay } from './serviceQueries';
import { readServiceAnswer, ServiceError, troubleOf } from './serviceTrouble';

const answer = (status: number, body: string) => () => Promise.resolve(new Response(body, { status }));
const raised = (status: number, body: string) => () => Promise.reject(new HttpError(status, body));
const trouble = async (request: () => Promise<Response>) => readServiceAnswer(request).then(() => 'success', troubleOf);

describe('reading a service answer', () => {
  it.each([
    ['no answer', () => Promise.reject(new TypeError('Failed to fetch')), 'offline'],
    ['a raised refusal without a status', raised(0, ''), 'offline'],
    ['404', answer(404, '{"error":"Not found"}'), 'absent'],
    ['503', answer(503, 'down'), 'absent'],
    ['429 daily limit', answer(429, '{"error":"daily-limit"}'), 'limit'],
    ['429 for the minute', answer(429, '{"error":"slow down"}'), 'busy'],
    ['429 not JSON', answer(429, 'slow down'), 'busy'],
    ['400', answer(400, '{"error":"too long"}'), 'rejected'],
    ['500', answer(500, ''), 'failed'],
    ['a success that is not JSON', answer(200, '<html>'), 'failed'],
    ['the transport raising a 429 daily limit', raised(429, '{"error":"daily-limit"}'), 'limit'],
    ['the transport raising a 503', raised(503, ''), 'absent'],
    ['a success', answer(200, '[]'), 'success'],
  ])('%s', async (_name, request, expected) => {
    expect(await trouble(request)).toBe(expected);
  });
});

describe('retries', () => {
  afterEach(() => vi.useRealTimers());

  it('waits min(2000 × 2^n, 15000) ms', () => {
    expect([0, 1, 2, 3, 4].map(retryDelay)).toEqual([2000, 4000, 8000, 15000, 15000]);
  });

  it.each([
    ['busy', 4],
    ['offline', 4],
    ['absent', 1],
    ['limit', 1],
    ['failed', 1],
  ] as const)('asks %s %i times in all, after 2, 4 and 8 seconds', async (reason, calls) => {
    vi.useFakeTimers();
    const client = new QueryClient({ defaultOptions: { queries: { staleTime: 300_000, retry: 2 } } });
    const times: number[] = [];
    const started = Date.now();
    const done = client
      .fetchQuery({
        queryKey: ['t', reason],
        ...LIST_QUERY,
        queryFn: () => {
          times.push(Date.now() - started);
          return Promise.reject(new ServiceError(reason));
        },
      })
      .catch(troubleOf);
    await vi.advanceTimersByTimeAsync(30_000);
    expect(await done).toBe(reason);
    expect(times).toEqual([0, 2000, 6000, 14000].slice(0, calls));
  });
});
