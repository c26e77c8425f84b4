import { describe, expect, it } from 'vitest';
import { cutText, describeGroup, groupNotifications, timeText } from './grouping';
import type { Notification } from './records';

const NOW = Date.parse('2026-03-10T12:00:00Z');
const ago = (minutes: number) => new Date(NOW - minutes * 60_000).toISOString();
const item = (id: string, over: Partial<Notification> = {}): Notification => ({
  id,
  kind: 'PostReply',
  createdAt: ago(5),
  actor: { id: 'a', name: 'Ava Patel' },
  target: { bookTitle: 'Valley Stories' },
  summary: { quote: 'the river' },
  seenAt: ago(1),
  ...over,
});
const hundred = 'x'.repeat(70) + '         ' + 'y'.repeat(21);

describe('grouping', () => {
  it('joins items by group key at the place of the newest, new when any is unseen', () => {
    const groups = groupNotifications([
      item('1', { groupKey: 'PostReply:n1' }),
      item('2', { groupKey: 'Other', kind: 'NoteComment' }),
      item('3', { groupKey: 'PostReply:n1', seenAt: null }),
      item('4', { groupKey: 'PostReply:n1' }),
      item('5', { groupKey: '' }),
    ]);
    expect(groups.map((group) => [group.key, group.latest.id, group.items.length, group.isNew])).toEqual([
      ['PostReply:n1', '1', 3, true],
      ['Other', '2', 1, false],
      ['5', '5', 1, false],
    ]);
    expect(describeGroup(groups[0]!, NOW).title).toBe('3 replies to you');
  });
});

describe('row texts', () => {
  it.each<[string, Partial<Notification>, number, string, string]>([
    ['a job', { kind: 'NoteToReview' }, 1, '1 note to review', 'Shared by students, waiting for your approval'],
    ['several jobs', { kind: 'NoteToReview' }, 2, '2 notes to review', 'Shared by students, waiting for your approval'],
    ['a reply', {}, 1, 'Ava Patel replied to you', '“the river” · Valley Stories · 5 min ago'],
    ['a reply by nobody named', { actor: null }, 1, 'Somebody replied to you', '“the river” · Valley Stories · 5 min ago'],
    ['comments on my note', { kind: 'NoteComment' }, 2, '2 comments on your note', '“the river” · Valley Stories · 5 min ago'],
    ['a cloud comment on a named note', { kind: 'CloudComment', target: { noteAuthorName: 'Sam Lee' } }, 1, 'Ava Patel commented on Sam Lee’s note', '“the river” · 5 min ago'],
    ['a cloud comment, empty name', { kind: 'CloudComment', target: { noteAuthorName: '' } }, 1, 'Ava Patel commented on a note', '“the river” · 5 min ago'],
    ['a cloud comment, null name', { kind: 'CloudComment', target: { noteAuthorName: null } }, 3, '3 comments on your note', '“the river” · 5 min ago'],
    ['a shared note with text', { kind: 'NoteShared', summary: { text: 'Look', quote: 'the river' } }, 2, 'Ava Patel shared a note with you', '“Look” · Valley Stories · 5 min ago'],
    ['a shared note, quote only', { kind: 'NoteShared', summary: { text: '', quote: 'the river' } }, 1, 'Ava Patel shared a note with you', '“the river” · Valley Stories · 5 min ago'],
    ['feedback', { kind: 'NoteSentBack', actor: { id: 't', name: 'Tessa Morgan' }, summary: { text: 'Say more', quote: 'q' } }, 1, 'Your note received feedback', 'Tessa Morgan: Say more · “q” · 5 min ago'],
    ['feedback without text, long', { kind: 'NoteSentBack', actor: { id: 't', name: 'Tessa' }, summary: { text: null, quote: hundred } }, 1, 'Your note received feedback', `Tessa · “${'x'.repeat(70)}…” · 5 min ago`],
    ['an unknown kind', { kind: 'Later' }, 1, 'Something new', 'Valley Stories · 5 min ago'],
  ])('%s', (_name, over, count, title, detail) => {
    const items = Array.from({ length: count }, (_, index) => item(String(index), { groupKey: 'k', ...over }));
    expect(describeGroup(groupNotifications(items)[0]!, NOW, 'en-GB')).toEqual({ title, detail });
  });

  it.each([
    ['x'.repeat(80), 'x'.repeat(80)],
    ['x'.repeat(81), `${'x'.repeat(79)}…`],
    [hundred, `${'x'.repeat(70)}…`],
  ])('cuts %#', (text, cut) => expect(cutText(text)).toBe(cut));

  it.each<[string | undefined, string]>([
    [undefined, ''],
    ['not a time', ''],
    [ago(0.4), 'just now'],
    [ago(1), '1 min ago'],
    [ago(59.4), '59 min ago'],
    [ago(60), '1 h ago'],
    [ago(1439), '24 h ago'],
    [ago(3 * 1440), '7 Mar'],
  ])('time %s', (time, text) => expect(timeText(time, NOW, 'en-GB')).toBe(text));
});
