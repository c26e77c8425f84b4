import { describe, expect, it } from 'vitest';
import { readAnswer } from './answers';
import { badgeText, bellLabel, bellView } from './bellView';
import type { ClassNote, Notification } from './records';
import { quoteTint, reviewList, skippedText } from './reviewEntries';
import { targetLink } from './targetLink';

describe('targetLink', () => {
  it.each<[string, Parameters<typeof targetLink>, string | undefined]>([
    ['no cloud', [{ bookId: 'b' }], undefined],
    ['no book', [{ cloudId: 'c' }], undefined],
    ['page 0 opens page 1', [{ cloudId: 'c', bookId: 'b', pageNumber: 0 }], '/read/c/b?p=1'],
    ['no page', [{ cloudId: 'c', bookId: 'b' }], '/read/c/b?p=1'],
    ['ids encoded, a note', [{ cloudId: 'c/1', bookId: 'b 2', pageNumber: 4, annotationId: 'n&1' }], '/read/c%2F1/b%202?p=4&note=n%261'],
    ['a comment', [{ cloudId: 'c', bookId: 'b', pageNumber: 2, annotationId: 'n' }, { collection: 'comments', id: 'k' }], '/read/c/b?p=2&note=n&comment=k'],
    ['a note as the source', [{ cloudId: 'c', bookId: 'b', pageNumber: 2, annotationId: 'n' }, { collection: 'annotations', id: 'n' }], '/read/c/b?p=2&note=n'],
    ['a comment without a note', [{ cloudId: 'c', bookId: 'b' }, { collection: 'comments', id: 'k' }], '/read/c/b?p=1'],
  ])('%s', (_name, args, link) => expect(targetLink(...args)).toBe(link));
});

const note = (id: string, book: string, over: Partial<Notification> = {}): Notification => ({ id, kind: 'NoteComment', groupKey: id, target: { bookId: book }, seenAt: null, ...over });

describe('the bell', () => {
  it('keeps to the book inside one and counts what waits elsewhere', () => {
    const items = [note('1', 'B1'), note('2', 'B1'), note('3', 'B2'), note('4', 'B2'), note('5', 'B3'), note('6', 'B1', { readAt: 'x' })];
    expect(bellView(items, 5, 'B1')).toMatchObject({ badge: 2, elsewhere: 3 });
    expect(bellView(items, 5, 'B1').activeGroups).toHaveLength(2);
    expect(bellView(items, 5)).toMatchObject({ badge: 5, elsewhere: 0 });
    expect(bellView(items, 5).activeGroups).toHaveLength(5);
  });

  it('keeps as earlier only read news that is not resolved, five groups at most', () => {
    const read = Array.from({ length: 7 }, (_, index) => note(`r${index}`, 'B', { readAt: 'x' }));
    const view = bellView([...read, note('done', 'B', { readAt: 'x', resolvedAt: 'y' }), note('job', 'B', { kind: 'NoteToReview', resolvedAt: 'y' })], 0);
    expect(view.earlierGroups.map((group) => group.key)).toEqual(['r0', 'r1', 'r2', 'r3', 'r4']);
    expect(view.activeGroups).toEqual([]);
  });

  it.each([
    [0, '0', 'Notifications'],
    [3, '3', 'Notifications (3 new)'],
    [99, '99', 'Notifications (99 new)'],
    [120, '99+', 'Notifications (120 new)'],
  ])('badge %i', (count, text, label) => {
    expect(badgeText(count)).toBe(text);
    expect(bellLabel(count)).toBe(label);
  });
});

describe('answers', () => {
  it.each<[string, number, string, unknown]>([
    ['a result', 200, '{"result":{"updated":2}}', { updated: 2 }],
    ['a bare body', 200, '[1,2]', [1, 2]],
    ['an unreadable body', 200, 'not json', undefined],
    ['no body', 204, '', undefined],
    ['an empty error', 200, '{"error":"","result":3}', 3],
  ])('%s', (_name, status, body, value) => expect(readAnswer(status, body)).toEqual(value));

  it.each<[string, number, string, string]>([
    ['a refusal with its text', 403, '{"error":"Only teachers review notes"}', 'Only teachers review notes'],
    ['a refusal without text', 500, 'oops', 'Request failed (500)'],
    ['an error with status 200', 200, '{"result":null,"error":"Nope"}', 'Nope'],
  ])('%s', (_name, status, body, message) => expect(() => readAnswer(status, body)).toThrow(message));
});

describe('the review list', () => {
  const classNote = (id: string, clouds: string[], over: Partial<ClassNote> = {}): ClassNote => ({ id, author: 'u1', book: 'b1', visibleInClouds: clouds, revision: 0, ...over });
  const job = (id: string, over: Partial<Notification['target']> = {}, name = 'Sam Lee'): Notification => ({
    id: `j${id}`,
    kind: 'NoteToReview',
    actor: { id: 'u1', name },
    target: { annotationId: id, cloudId: 'c1', bookId: 'b1', bookTitle: 'Valley', ...over },
  });
  const users = [{ id: 'u2', firstName: 'Noah', lastName: 'Kim' }];

  it('names and places each note by its job, else by the note and the store', () => {
    const notes = [
      classNote('n1', ['c1'], { location: { pageNumber: 3 } }),
      classNote('n2', ['c2', 'c1'], { author: 'u2', book: 'b2', pageID_num: 7 }),
      classNote('n3', ['c2'], { author: 'u9' }),
      classNote('n4', ['c1']),
    ];
    const list = reviewList(notes, [job('n1'), job('n4')], users, 'c1', false);
    expect(list.entries.map((entry) => [entry.note.id, entry.cloudId, entry.bookId, entry.studentName, entry.page])).toEqual([
      ['n1', 'c1', 'b1', 'Sam Lee', 3],
      ['n2', 'c1', 'b2', 'Noah Kim', 7],
      ['n4', 'c1', 'b1', 'Sam Lee', undefined],
    ]);
    expect(list.sections.map((section) => [section.heading, section.entries.length])).toEqual([
      ['Valley', 2],
      ['Untitled book', 1],
    ]);
    expect(list.hiddenElsewhere).toBe(1);
    const every = reviewList(notes, [], users, 'c1', true);
    expect(every.entries.find((entry) => entry.note.id === 'n3')).toMatchObject({ cloudId: 'c2', studentName: 'A student' });
    expect(every.hiddenElsewhere).toBe(0);
  });

  it.each([
    ['#ff0000', '#ff000066'],
    ['#ABCDEF', '#ABCDEF66'],
    ['#fff', '#fde68a66'],
    ['red', '#fde68a66'],
    ['#ff000080', '#fde68a66'],
    [undefined, '#fde68a66'],
  ])('tints %s as %s', (color, tint) => expect(quoteTint(color)).toBe(tint));

  it.each([
    [0, undefined],
    [1, 'One note changed or was already decided, so it was not approved. Check the list.'],
    [3, '3 notes changed or were already decided, so they were not approved. Check the list.'],
  ])('skipped %i', (count, text) => expect(skippedText(count)).toBe(text));
});
