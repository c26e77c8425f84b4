// The query settings the language services share on the app's query client: temporary trouble is asked
// again three times, after 2, 4 and 8 seconds; lists never go stale and are asked again when the device
// comes back online, never on window focus. They go whatever the browser's online flag says.
import { isTemporary } from './serviceTrouble';

export const SERVICE_RETRIES = 3;

/** The wait before retry `n`, counted from 0. */
export const retryDelay = (n: number): number => Math.min(2000 * 2 ** n, 15_000);

export const retryTemporary = (failureCount: number, error: unknown): boolean => failureCount < SERVICE_RETRIES && isTemporary(error);

export const LIST_QUERY = {
  staleTime: Infinity,
  gcTime: Infinity,
  retry: retryTemporary,
  retryDelay,
  refetchOnWindowFocus: false,
  refetchOnReconnect: true,
  refetchOnMount: false,
  // The transport decides what reaches the network; the browser's online flag is not always right
  // (WebKitGTK says offline on a machine without a default route), and no answer is "offline" anyway.
  networkMode: 'always',
} as const;
