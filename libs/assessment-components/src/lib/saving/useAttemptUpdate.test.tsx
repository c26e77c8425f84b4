import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act, renderHook, waitFor } from '@testing-library/react';
import type { ReactNode } from 'react';
import { describe, expect, it } from 'vitest';
import type { Answer } from '../model';
import { ATTEMPT_MISMATCH, CURRENT_ATTEMPT_MISSING, useAttemptUpdate, type AttemptUpdates } from './useAttemptUpdate';

type TestAttempt = { id: string; answers: Answer[]; isMarkingComplete?: boolean; canRetry?: boolean };

/** The service: reads and writes take a while, and a write stores the whole members it is sent. */
function fakeService(initial: TestAttempt | null) {
  let stored = initial && structuredClone(initial);
  const writes: Array<{ updates: AttemptUpdates; action?: string }> = [];
  const pause = () => new Promise((resolve) => setTimeout(resolve, 10));
  return {
    writes,
    get stored() {
      return stored;
    },
    read: async (_id: string) => {
      await pause();
      return stored && structuredClone(stored);
    },
    update: async (updates: AttemptUpdates, action?: string) => {
      writes.push({ updates: structuredClone(updates), action });
      await pause();
      stored = { ...stored!, ...(updates as Partial<TestAttempt>) };
      return stored;
    },
  };
}

function setup(service: ReturnType<typeof fakeService>, attemptId = 't1') {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false }, mutations: { networkMode: 'always' } } });
  const wrapper = ({ children }: { children: ReactNode }) => <QueryClientProvider client={client}>{children}</QueryClientProvider>;
  const hook = renderHook(() => useAttemptUpdate({ baseKey: ['attempts', attemptId], singleAttemptQueryFn: service.read, currentAttemptId: attemptId, updateFn: service.update }), { wrapper });
  return { client, hook };
}

const answer = (contentId: string, more: Partial<Answer> = {}): Answer => ({ contentId, answer: `<p>${contentId}</p>`, isAutofilled: false, ...more });

describe('useAttemptUpdate', () => {
  it('two quick grading changes: the second re-reads after the first is stored and keeps it', async () => {
    const service = fakeService({ id: 't1', answers: [answer('q1'), answer('q2')] });
    const { hook } = setup(service);
    await waitFor(() => expect(hook.result.current.currentAttempt).toBeDefined());
    await act(async () => {
      await Promise.all([hook.result.current.updateFieldAnswer('t1', { contentId: 'q1', marks: 1 }), hook.result.current.updateFieldAnswer('t1', { contentId: 'q2', marks: 0, notes: 'redo' })]);
    });
    expect(service.writes).toHaveLength(2);
    expect(service.writes[1]!.updates.answers).toMatchObject([{ contentId: 'q1', marks: 1 }, { contentId: 'q2', marks: 0, notes: 'redo' }]);
    expect(service.stored!.answers).toMatchObject([{ contentId: 'q1', marks: 1 }, { contentId: 'q2', marks: 0 }]);
    expect(hook.result.current.currentAttempt!.answers).toMatchObject([{ marks: 1 }, { marks: 0 }]);
  });

  it('shows the change in the cache before the service answers, and sends no id', async () => {
    const service = fakeService({ id: 't1', answers: [] });
    const { client, hook } = setup(service);
    await waitFor(() => expect(hook.result.current.currentAttempt).toBeDefined());
    let write!: Promise<unknown>;
    act(() => {
      write = hook.result.current.updateAttemptMutation.mutateAsync({ updates: { id: 'other', canRetry: true } });
    });
    await waitFor(() => expect(service.writes).toHaveLength(1));
    expect(client.getQueryData<TestAttempt>(['attempts', 't1', 'current', 't1'])).toMatchObject({ id: 't1', canRetry: true });
    expect(service.writes[0]!.updates).toEqual({ canRetry: true });
    await act(() => write);
  });

  it('"reopened" leaves the cache alone and marks the base key stale after success; marking complete is "graded"', async () => {
    const service = fakeService({ id: 't1', answers: [], isMarkingComplete: true });
    const { client, hook } = setup(service);
    await waitFor(() => expect(hook.result.current.currentAttempt).toBeDefined());
    await act(() => hook.result.current.updateAttemptMutation.mutateAsync({ updates: { isMarkingComplete: false }, action: 'reopened' }));
    expect(service.writes[0]).toEqual({ updates: { isMarkingComplete: false }, action: 'reopened' });
    expect(client.getQueryState(['attempts', 't1', 'current', 't1'])!.isInvalidated || client.isFetching() > 0).toBe(true);
    await act(() => hook.result.current.updateMarkingComplete('t1', true));
    expect(service.writes[1]).toEqual({ updates: { isMarkingComplete: true }, action: 'graded' });
  });

  it('an empty re-read fails the write and sends nothing', async () => {
    const service = fakeService(null);
    const { hook } = setup(service);
    await act(async () => {
      await expect(hook.result.current.updateCanRetry('t1', true)).rejects.toThrow(CURRENT_ATTEMPT_MISSING);
    });
    expect(service.writes).toEqual([]);
    await waitFor(() => expect(hook.result.current.error?.message).toBe(CURRENT_ATTEMPT_MISSING));
    expect(hook.result.current.saveStatus).toBe('error');
  });

  it('a change aimed at another attempt fails, and a build that declines sends nothing', async () => {
    const service = fakeService({ id: 't1', answers: [] });
    const { hook } = setup(service);
    await act(async () => {
      await expect(hook.result.current.updateFieldAnswer('t2', { contentId: 'q1', marks: 1 })).rejects.toThrow(ATTEMPT_MISMATCH);
      await expect(hook.result.current.updateAttemptMutation.mutateAsync({ buildUpdates: () => null })).resolves.toBeUndefined();
    });
    expect(service.writes).toEqual([]);
  });
});
