// The bookkeeping of the "Add a note" practice, per user on this device: the practice going on (its book,
// when it began, the user's notes there before it, whether it still takes notes) and the notes it made
// that wait for the keep-or-delete answer. Only a note made after the practice began, and not among the
// notes already there, is ever taken, so the tour never offers to delete someone's earlier work. The
// record lives in local storage and in memory, for a device that cannot store it.

export const PRACTICE_KEEP_MS = 7 * 24 * 60 * 60 * 1000;

export interface PendingPracticeNote {
  id: string;
  book: string;
  /** When the practice that made it began, in ms since the epoch. */
  since: number;
}

export interface ActivePractice {
  book: string;
  since: number;
  /** The user's notes in the book when the practice began. */
  before: string[];
  collecting: boolean;
}

export interface PracticeRecord {
  active?: ActivePractice;
  pending: PendingPracticeNote[];
}

export interface PracticeNotes {
  begin(book: string, existing: readonly string[]): void;
  /** When the practice began, while it takes notes. */
  since(): number | undefined;
  claim(id: string): boolean;
  has(id: string): boolean;
  stop(): void;
  end(): void;
  pendingIn(book: string): PendingPracticeNote[];
  forget(ids: readonly string[]): void;
}

type Storage = Pick<globalThis.Storage, 'getItem' | 'setItem' | 'removeItem'>;

export const practiceKey = (userId: string) => `lumenleaf.tours.practice.${userId}`;

const inMemory = new Map<string, PracticeRecord>();

function isPending(value: unknown): value is PendingPracticeNote {
  const entry = value as PendingPracticeNote | null;
  return typeof entry === 'object' && entry !== null && typeof entry.id === 'string' && typeof entry.book === 'string' && typeof entry.since === 'number';
}

function parseRecord(text: string | null): PracticeRecord | undefined {
  if (text === null) return undefined;
  const value = JSON.parse(text) as Partial<PracticeRecord> | null;
  if (typeof value !== 'object' || value === null || !Array.isArray(value.pending) || !value.pending.every(isPending)) return undefined;
  const active = value.active;
  const record: PracticeRecord = { pending: value.pending };
  if (active && typeof active.book === 'string' && typeof active.since === 'number') {
    record.active = { book: active.book, since: active.since, before: Array.isArray(active.before) ? active.before.filter((id) => typeof id === 'string') : [], collecting: active.collecting === true };
  }
  return record;
}

function defaultStorage(): Storage | undefined {
  try {
    return window.localStorage;
  } catch {
    return undefined;
  }
}

export function practiceNotes(userId: string, storage: Storage | undefined = defaultStorage(), now: () => number = Date.now): PracticeNotes {
  const key = practiceKey(userId);

  function read(): PracticeRecord {
    try {
      const stored = parseRecord(storage?.getItem(key) ?? null);
      if (stored) inMemory.set(key, stored);
    } catch {
      // unreadable: the memory copy carries on
    }
    const record = inMemory.get(key) ?? { pending: [] };
    const at = now();
    return { ...record, pending: record.pending.filter((entry) => at - entry.since < PRACTICE_KEEP_MS) };
  }

  function write(record: PracticeRecord): void {
    inMemory.set(key, record);
    try {
      if (!record.active && record.pending.length === 0) storage?.removeItem(key);
      else storage?.setItem(key, JSON.stringify(record));
    } catch {
      // the memory copy is kept
    }
  }

  const collecting = (record: PracticeRecord) => (record.active?.collecting ? record.active : undefined);

  return {
    begin(book, existing) {
      const record = read();
      // Back into the practice carries it on.
      if (collecting(record)?.book === book) return;
      write({ ...record, active: { book, since: now(), before: [...existing], collecting: true } });
    },
    since: () => collecting(read())?.since,
    claim(id) {
      const record = read();
      const active = collecting(record);
      if (!active || active.before.includes(id)) return false;
      if (record.pending.some((entry) => entry.id === id)) return true;
      write({ ...record, pending: [...record.pending, { id, book: active.book, since: active.since }] });
      return true;
    },
    has: (id) => read().pending.some((entry) => entry.id === id),
    stop() {
      const record = read();
      if (record.active?.collecting) write({ ...record, active: { ...record.active, collecting: false } });
    },
    end() {
      const record = read();
      if (!record.active) return;
      const { active: _ended, ...rest } = record;
      write(rest);
    },
    pendingIn: (book) => read().pending.filter((entry) => entry.book === book),
    forget(ids) {
      const record = read();
      const pending = record.pending.filter((entry) => !ids.includes(entry.id));
      if (pending.length !== record.pending.length) write({ ...record, pending });
    },
  };
}
