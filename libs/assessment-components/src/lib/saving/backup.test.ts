import { afterEach, describe, expect, it, vi } from 'vitest';
import type { ElementNode } from '../model';
import { BACKUP_OTHER_USER, BACKUP_UNREADABLE, backupFileName, buildAttemptBackup, readBackup, restoredValues } from './backup';
import { orphanedAnswers, orphanedNoticeText, typeInWords } from './orphanedAnswers';

const content = [
  { id: 'intro', type: 'ParagraphField' },
  { id: 'q1', type: 'TextField' },
  { id: 'g1', type: 'FieldGroup', content: [{ id: 'q2', type: 'RichTextField' }] },
  { id: 'q3', type: 'NumberField' },
] as unknown as ElementNode[];

describe('the backup file', () => {
  afterEach(() => {
    vi.unstubAllEnvs();
  });

  it('is named by the UTC day, which in Auckland at 00:30 is still yesterday', () => {
    vi.stubEnv('TZ', 'Pacific/Auckland');
    const now = new Date('2026-03-05T11:30:00.000Z');
    expect([now.getDate(), now.getHours(), now.getMinutes()]).toEqual([6, 0, 30]);
    expect(backupFileName(now)).toBe('assessment-backup-2026-03-05.json');
    expect(backupFileName(new Date('2026-03-05T23:59:59.999Z'))).toBe('assessment-backup-2026-03-05.json');
    expect(backupFileName(new Date('2026-03-06T00:00:00.000Z'), 'grading')).toBe('grading-backup-2026-03-06.json');
  });

  it('holds each question in order with null for no value, then each selection group', () => {
    const backup = buildAttemptBackup({ attemptId: 't1', moodleUserId: 0, content, values: { q1: 'a', q3: 4 }, selections: { g1: ['q2'] }, now: new Date(0) });
    expect(backup).toEqual({
      version: 1,
      exportedAt: '1970-01-01T00:00:00.000Z',
      attemptId: 't1',
      moodleUserId: 0,
      answers: [
        { contentId: 'q1', type: 'TextField', answer: 'a' },
        { contentId: 'q2', type: 'RichTextField', answer: null },
        { contentId: 'q3', type: 'NumberField', answer: 4 },
        { contentId: 'g1', type: 'FieldGroup', answer: ['q2'] },
      ],
    });
  });
});

describe('reading a backup back', () => {
  const file = (moodleUserId: unknown, answers: unknown = [{ contentId: 'q1', answer: 'a' }]) => JSON.stringify({ version: 1, moodleUserId, answers });
  it.each<[string, string, number | null | undefined, string | undefined]>([
    ['a file that is no JSON', '{"answers": [', 8, BACKUP_UNREADABLE],
    ['JSON without answers', '{"foo":1}', 8, BACKUP_UNREADABLE],
    ['answers that are no list', '{"answers":{}}', 8, BACKUP_UNREADABLE],
    ['an answer without its question', file(8, [{ answer: 'a' }]), 8, BACKUP_UNREADABLE],
    ['another user’s (7 into 8)', file(7), 8, BACKUP_OTHER_USER],
    ['the same user’s', file(8), 8, undefined],
    ['one made here (0) into any', file(0), 8, undefined],
    ['one without an id into any', file(null), 8, undefined],
    ['any into an attempt made here', file(7), 0, undefined],
  ])('%s', (_, text, attemptUser, error) => {
    expect(readBackup(text, attemptUser).error).toBe(error);
  });

  it('restores answers of current questions and groups that are not null, and nothing else', () => {
    const backup = buildAttemptBackup({ content, values: { q1: 'a', q2: '<p>b</p>' }, selections: { g1: ['q2'] } });
    backup.answers.push({ contentId: 'gone', answer: 'old' }, { contentId: 'intro', answer: 'x' });
    expect(restoredValues(backup, content)).toEqual({ q1: 'a', q2: '<p>b</p>', g1: ['q2'] });
  });
});

describe('orphaned answers', () => {
  it('are answers no element claims and that hold something', () => {
    const answers = [
      { contentId: 'q1', answer: 'kept', isAutofilled: false },
      { contentId: 'old1', answer: 'text', isAutofilled: false },
      { contentId: 'old2', answer: '  ', isAutofilled: false },
      { contentId: 'old3', answer: null, isAutofilled: false },
      { contentId: 'old4', answer: false, isAutofilled: false },
      { contentId: 'intro', answer: 'display', isAutofilled: false },
    ];
    expect(orphanedAnswers(answers, content).map((answer) => answer.contentId)).toEqual(['old1', 'old4']);
  });

  it.each([
    [1, "We found 1 orphaned answer that doesn't appear to match any current questions. It's shown here for reference, just in case. As long as all current questions are filled out, no action is needed."],
    [2, "We found 2 orphaned answers that don't appear to match any current questions. They're shown here for reference, just in case. As long as all current questions are filled out, no action is needed."],
  ])('%i reads as the notice says', (count, text) => {
    expect(orphanedNoticeText(count)).toBe(text);
  });

  it('names types in words', () => {
    expect(typeInWords('TextField')).toBe('Text Field');
    expect(typeInWords('FillInTheBlankField')).toBe('Fill In The Blank Field');
  });
});
