// Keeps the address's `p` and the place being read in step for one book: while the reader arrives at the
// place a link named nothing is written; once there, the place it settles on is written into the address
// by replacing the history entry, and a change of `p` the reader did not make itself is followed.

export const SETTLE_MS = 800;
export const ARRIVAL_TIMEOUT_MS = 5000;
export const FROM_READER_POSITION = 'readerPosition';

/** Whether a router state marks an entry the reader wrote itself. */
export function isReaderPositionWrite(state: unknown): boolean {
  return typeof state === 'object' && state !== null && (state as Record<string, unknown>)[FROM_READER_POSITION] === true;
}

/** The query the reader writes for a place: `p` set, and `note` and `comment` gone once it had a `p` before. */
export function queryWithPlace(query: string, place: string): string {
  const params = new URLSearchParams(query);
  if (params.has('p')) {
    params.delete('note');
    params.delete('comment');
  }
  params.set('p', place);
  return `?${params.toString()}`;
}

export interface PositionTrackerOptions {
  /** The place reported before the book opened, if any. */
  placeBefore?: string;
  /** The address's query now. */
  query(): string;
  /** Replaces the history entry with this query, marked as the reader's own. */
  write(query: string): void;
  /** Asks the reader to go to a place. */
  go(place: string): void;
}

export interface PositionTracker {
  /** The reader reports the place it shows. */
  placeReported(place: string | undefined): void;
  /** The address's query changed; `ownWrite` when it is the reader's own replace. */
  queryChanged(ownWrite: boolean): void;
  readonly arriving: boolean;
  dispose(): void;
}

const pOf = (query: string) => new URLSearchParams(query).get('p');

export function createPositionTracker({ placeBefore, query, write, go }: PositionTrackerOptions): PositionTracker {
  let arriving = true;
  let place: string | undefined;
  let reportedSinceArrivalStarted = false;
  let arrivalTimer: ReturnType<typeof setTimeout> | undefined;
  let settleTimer: ReturnType<typeof setTimeout> | undefined;
  let lastChange = Date.now();

  const clear = (timer: ReturnType<typeof setTimeout> | undefined) => timer !== undefined && clearTimeout(timer);

  const mirror = () => {
    clear(settleTimer);
    settleTimer = undefined;
    if (arriving || place === undefined || place === pOf(query())) return;
    const settled = place;
    const settle = () => {
      settleTimer = undefined;
      if (arriving || place !== settled || place === pOf(query())) return;
      write(queryWithPlace(query(), settled));
    };
    // A place that has already stayed long enough (the arrival timed out on it) is written now.
    const wait = SETTLE_MS - (Date.now() - lastChange);
    if (wait <= 0) settle();
    else settleTimer = setTimeout(settle, wait);
  };

  const arrive = () => {
    arriving = false;
    clear(arrivalTimer);
    arrivalTimer = undefined;
    mirror();
  };

  const startArriving = () => {
    arriving = true;
    reportedSinceArrivalStarted = false;
    clear(arrivalTimer);
    arrivalTimer = undefined;
    clear(settleTimer);
    settleTimer = undefined;
  };

  return {
    placeReported(next) {
      if (next === undefined) return;
      if (next !== place) lastChange = Date.now();
      place = next;
      if (arriving) {
        // The time-out counts from the first report: a book may take longer than that to load.
        if (!reportedSinceArrivalStarted) {
          reportedSinceArrivalStarted = true;
          arrivalTimer = setTimeout(arrive, ARRIVAL_TIMEOUT_MS);
        }
        const wanted = pOf(query());
        if (wanted !== null ? next === wanted : next !== placeBefore) arrive();
        return;
      }
      mirror();
    },
    queryChanged(ownWrite) {
      if (ownWrite) return;
      const wanted = pOf(query());
      if (wanted === null || wanted === place) return;
      startArriving();
      go(wanted);
    },
    get arriving() {
      return arriving;
    },
    dispose() {
      clear(arrivalTimer);
      clear(settleTimer);
    },
  };
}
