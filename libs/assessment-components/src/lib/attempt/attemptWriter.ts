// What the attempt form needs of the attempt updater's write: one write at a time built on the fresh copy
// (null declines, and nothing is sent), and the state of the last write for the status bar.
import type { Attempt } from '../model';

export type AttemptChange = Record<string, unknown>;

export type AttemptFormWrite = ({ buildUpdates: (fresh: Attempt) => AttemptChange | null | undefined; updates?: undefined } | { updates: AttemptChange; buildUpdates?: undefined }) & {
  action?: string;
};

export interface AttemptWriter {
  mutateAsync: (write: AttemptFormWrite) => Promise<unknown>;
  status: 'idle' | 'pending' | 'success' | 'error';
}

/** The write of the teacher preview: it never runs, so nothing reaches the service. */
export const PREVIEW_WRITER: AttemptWriter = { mutateAsync: async () => undefined, status: 'idle' };
