// Every write to the offline database runs as a job of one chain, in the order the jobs were
// appended: a job starts when the previous one has ended, whether it succeeded or failed. Reads do
// not join the chain. A closing window waits for the chain.
import { finishBeforeClose } from '../transport/closeWork';

let tail: Promise<unknown> = Promise.resolve();

export function enqueueWrite<T>(job: () => Promise<T>): Promise<T> {
  const run = tail.then(job, job);
  tail = run.catch(() => undefined);
  return finishBeforeClose(run);
}
