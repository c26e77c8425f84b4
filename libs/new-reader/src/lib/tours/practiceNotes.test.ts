import { describe, expect, it } from 'vitest';
import { PRACTICE_KEEP_MS, practiceKey, practiceNotes } from './practiceNotes';
import { practiceQuestion, practiceQuote } from './practiceQuestion';

function memoryStorage() {
  const items = new Map<string, string>();
  return {
    items,
    getItem: (key: string) => items.get(key) ?? null,
    setItem: (key: string, value: string) => void items.set(key, value),
    removeItem: (key: string) => void items.delete(key),
  };
}

let users = 0;
/** A fresh user each time, so the memory copy of one case never shows in another. */
function setUp(start = 1_000) {
  const storage = memoryStorage();
  const clock = { now: start };
  const userId = `u${++users}`;
  const notes = practiceNotes(userId, storage, () => clock.now);
  return { storage, clock, notes, key: practiceKey(userId), userId };
}

describe('practiceNotes', () => {
  it('begun twice in one book carries on the first practice; in another book starts afresh', () => {
    const { notes, clock } = setUp();
    notes.begin('b1', ['old']);
    clock.now = 5_000;
    notes.begin('b1', ['old', 'made']);
    expect(notes.since()).toBe(1_000);
    expect(notes.claim('made')).toBe(true);
    notes.begin('b2', []);
    expect(notes.since()).toBe(5_000);
    // Stopped, a new begin in the same book starts again.
    notes.stop();
    expect(notes.since()).toBeUndefined();
    clock.now = 7_000;
    notes.begin('b2', []);
    expect(notes.since()).toBe(7_000);
  });

  it.each([
    ['a note that was there before', ['old'], 'old', true, false],
    ['a new note', ['old'], 'new', true, true],
    ['a new note once the practice stopped', [], 'new', false, false],
  ])('claim: %s', (_case, before, id, collecting, taken) => {
    const { notes } = setUp();
    notes.begin('b1', before);
    if (!collecting) notes.stop();
    expect(notes.claim(id)).toBe(taken);
    expect(notes.has(id)).toBe(taken);
  });

  it('claims an id once, keeps it after the practice ends, and forgets it when told', () => {
    const { notes, storage, key } = setUp();
    notes.begin('b1', []);
    expect(notes.claim('n1')).toBe(true);
    expect(notes.claim('n1')).toBe(true);
    notes.stop();
    notes.end();
    expect(notes.pendingIn('b1')).toEqual([{ id: 'n1', book: 'b1', since: 1_000 }]);
    expect(notes.pendingIn('b2')).toEqual([]);
    expect(JSON.parse(storage.items.get(key)!)).toEqual({ pending: [{ id: 'n1', book: 'b1', since: 1_000 }] });
    notes.forget(['n1']);
    expect(notes.has('n1')).toBe(false);
    // Nothing active, nothing pending: the key goes.
    expect(storage.items.has(key)).toBe(false);
  });

  it('lets a pending note go after 7 days, and drops it from storage at the next write', () => {
    const { notes, storage, clock, key } = setUp();
    notes.begin('b1', []);
    notes.claim('n1');
    notes.end();
    clock.now = 1_000 + PRACTICE_KEEP_MS - 1;
    expect(notes.has('n1')).toBe(true);
    clock.now = 1_000 + PRACTICE_KEEP_MS;
    expect(notes.pendingIn('b1')).toEqual([]);
    expect(storage.items.has(key)).toBe(true);
    notes.begin('b2', []);
    expect(JSON.parse(storage.items.get(key)!).pending).toEqual([]);
  });

  it('reads what another page stored, and carries on in memory when storage fails', () => {
    const { notes, storage, key, userId } = setUp();
    storage.items.set(key, JSON.stringify({ pending: [{ id: 'n9', book: 'b1', since: 900 }] }));
    expect(notes.has('n9')).toBe(true);
    const broken = {
      getItem: () => {
        throw new Error('private mode');
      },
      setItem: () => {
        throw new Error('private mode');
      },
      removeItem: () => {},
    };
    const inPrivate = practiceNotes(userId, broken, () => 1_000);
    inPrivate.begin('b1', []);
    expect(inPrivate.claim('n10')).toBe(true);
    expect(inPrivate.pendingIn('b1').map((entry) => entry.id)).toEqual(['n9', 'n10']);
    // Something that is not a record leaves the memory copy as it was.
    storage.items.set(key, '{"pending": [{"id": 3}]}');
    expect(practiceNotes(userId, storage, () => 1_000).has('n10')).toBe(true);
  });
});

describe('the practice-note question', () => {
  const quote61 = 'a'.repeat(61);
  it.each([
    [
      'one note with a page and words',
      [{ page: 3, selectedText: '  The  quick\n brown fox ' }],
      'Keep your practice note?',
      'The tour made a note on page 3 for you to practise with: “The quick brown fox”. Keep it with your other notes, or delete it and its comments.',
      'Delete it',
    ],
    [
      'one note without a page or words',
      [{ page: 0 }],
      'Keep your practice note?',
      'The tour made a note for you to practise with. Keep it with your other notes, or delete it and its comments.',
      'Delete it',
    ],
    [
      'several notes',
      [{ page: 1, selectedText: 'one' }, { page: 2 }],
      'Keep your practice notes?',
      'The tour made these notes for you to practise with. Keep them with your other notes, or delete them and their comments.',
      'Delete them',
    ],
  ])('%s', (_case, notes, heading, body, remove) => {
    const texts = practiceQuestion(notes);
    expect(texts).toEqual({ heading, body, keep: remove.replace('Delete', 'Keep'), remove });
  });

  it.each([
    ['60 characters stay whole', 'b'.repeat(60), 'b'.repeat(60)],
    ['61 are cut to 60 and “…”', quote61, `${'a'.repeat(60)}…`],
    ['runs of blanks count as one', `${'c'.repeat(30)}   \n\t${'d'.repeat(29)}`, `${'c'.repeat(30)} ${'d'.repeat(29)}`],
  ])('the quote: %s', (_case, text, quote) => {
    expect(practiceQuote(text)).toBe(quote);
  });
});
