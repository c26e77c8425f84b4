// The attempt updater shared by the attempt form and the grader: it reads the attempt being worked on,
// and every write re-reads it from the service first and applies its change to that fresh copy, showing
// the change in the cache at once. Writes to one attempt run one at a time (writeTurns), each re-reading
// after the one before it.
import { lmfLogger } from '@lumenleaf/common';
import { useMutation, useQuery, useQueryClient, type QueryKey } from '@tanstack/react-query';
import { useCallback, useMemo } from 'react';
import type { Answer, Attempt } from '../model';
import { mergeGradingAnswer, type GradingChange } from './mergeGradingAnswer';
import { inTurn } from './writeTurns';

export const CURRENT_ATTEMPT_MISSING = 'Current attempt could not be loaded before update';
export const ATTEMPT_MISMATCH = 'Attempt mismatch while updating answer';
/** The current attempt counts as fresh this long. */
export const CURRENT_ATTEMPT_STALE_MS = 300_000;

type AttemptLike = Pick<Attempt, 'id'> & { answers?: Answer[] } & Record<string, unknown>;
export type AttemptUpdates = Record<string, unknown>;

/** One write: fixed updates, or updates built on the fresh copy (null declines, and nothing is sent). */
export type AttemptWrite<A> = ({ updates: AttemptUpdates; buildUpdates?: undefined } | { buildUpdates: (fresh: A) => AttemptUpdates | null | undefined; updates?: undefined }) & {
  action?: string;
};

export interface UseAttemptUpdateOptions<A extends AttemptLike, R> {
  baseKey: QueryKey;
  singleAttemptQueryFn: (id: string) => Promise<A | null | undefined>;
  currentAttemptId: string | null | undefined;
  updateFn: (updates: AttemptUpdates, action?: string) => Promise<R>;
  enabled?: boolean;
}

export type SaveStatus = 'idle' | 'saving' | 'saved' | 'error';

/** The status bar's state from the last write's. */
export function toSaveStatus(status: 'idle' | 'pending' | 'success' | 'error'): SaveStatus {
  return status === 'pending' ? 'saving' : status === 'success' ? 'saved' : status;
}

export function currentAttemptKey(baseKey: QueryKey, id: string | null | undefined): QueryKey {
  return [...baseKey, 'current', id];
}

/** The answers with the change merged into the answer it names, or appended when there is none. */
export function answersWithChange(answers: readonly Answer[] | undefined, change: GradingChange): Answer[] {
  const list = [...(answers ?? [])];
  const at = list.findIndex((answer) => answer.contentId === change.contentId);
  if (at < 0) list.push(mergeGradingAnswer(undefined, change));
  else list[at] = mergeGradingAnswer(list[at], change);
  return list;
}

export function useAttemptUpdate<A extends AttemptLike, R = unknown>({ baseKey, singleAttemptQueryFn, currentAttemptId, updateFn, enabled = true }: UseAttemptUpdateOptions<A, R>) {
  const queryClient = useQueryClient();
  const key = useMemo(() => currentAttemptKey(baseKey, currentAttemptId), [baseKey, currentAttemptId]);

  const currentAttemptQueryOptions = useMemo(
    () => ({
      queryKey: key,
      queryFn: async () => (await singleAttemptQueryFn(currentAttemptId!)) ?? null,
      enabled: enabled && !!currentAttemptId,
      staleTime: CURRENT_ATTEMPT_STALE_MS,
      refetchOnWindowFocus: false,
      // The browser's online flag is not to be trusted (WebKitGTK says offline without a default route).
      networkMode: 'always' as const,
    }),
    [key, singleAttemptQueryFn, currentAttemptId, enabled],
  );
  const current = useQuery(currentAttemptQueryOptions);

  const mutation = useMutation({
    mutationFn: (write: AttemptWrite<A>) =>
      inTurn(String(currentAttemptId), async (): Promise<R | undefined> => {
        try {
          const fresh = currentAttemptId ? await singleAttemptQueryFn(currentAttemptId) : undefined;
          if (!fresh) throw new Error(CURRENT_ATTEMPT_MISSING);
          const built = write.buildUpdates ? write.buildUpdates(fresh) : write.updates;
          if (!built) return undefined;
          const { id: _id, ...updates } = built;
          if (write.action !== 'reopened') {
            await queryClient.cancelQueries({ queryKey: key });
            queryClient.setQueryData<A | null>(key, (cached) => ({ ...(cached ?? fresh), ...updates }) as A);
          }
          const result = await updateFn(updates, write.action);
          if (write.action === 'reopened') void queryClient.invalidateQueries({ queryKey: baseKey });
          return result;
        } catch (error) {
          lmfLogger.warn('Attempt update failed', error instanceof Error ? error.message : error);
          throw error;
        }
      }),
  });
  const { mutateAsync } = mutation;

  const updateFieldAnswer = useCallback(
    (attemptId: string, change: GradingChange) =>
      mutateAsync({
        buildUpdates: (fresh) => {
          if (fresh.id !== attemptId) throw new Error(ATTEMPT_MISMATCH);
          return { answers: answersWithChange(fresh.answers, change) };
        },
      }),
    [mutateAsync],
  );
  const updateMarkingComplete = useCallback((_attemptId: string, value: boolean) => mutateAsync({ updates: { isMarkingComplete: value }, action: 'graded' }), [mutateAsync]);
  const updateCanRetry = useCallback((_attemptId: string, value: boolean) => mutateAsync({ updates: { canRetry: value } }), [mutateAsync]);

  return {
    currentAttempt: current.data ?? undefined,
    currentAttemptQueryOptions,
    isLoading: current.isLoading,
    updateFieldAnswer,
    updateMarkingComplete,
    updateCanRetry,
    updateAttemptMutation: mutation,
    refetchCurrentAttempt: current.refetch,
    isUpdating: mutation.isPending,
    saveStatus: toSaveStatus(mutation.status),
    error: mutation.error ?? current.error ?? null,
  };
}
