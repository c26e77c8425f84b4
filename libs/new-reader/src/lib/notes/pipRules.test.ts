import { describe, expect, it } from 'vitest';
import { itemPip, pageNotesName, pipBadge, pipKind, pipName, type PipAudience } from './pipRules';

describe('margin markers', () => {
  it.each<[string, { author?: string; moderation?: { status: string } }, number, PipAudience, ReturnType<typeof pipKind>, ReturnType<typeof pipBadge>, string]>([
    ['my private highlight without comments', { author: 'me' }, 0, 'private', undefined, undefined, ''],
    ['my private highlight with one comment', { author: 'me' }, 1, 'private', { kind: 'private', comments: 1 }, undefined, 'Your highlight, private. 1 comment.'],
    ["a classmate's highlight", { author: 'ava' }, 0, 'class', { kind: 'theirs', comments: 0 }, undefined, "Ava Patel's highlight."],
    ["a classmate's highlight with comments", { author: 'ava' }, 2, 'private', { kind: 'theirs', comments: 2 }, { count: 2 }, "Ava Patel's highlight. 2 comments."],
    [
      'mine shared with the cloud, waiting',
      { author: 'me', moderation: { status: 'Pending' } },
      3,
      'class',
      { kind: 'shared', audience: 'class', status: 'waiting', comments: 3 },
      { dot: 'waiting' },
      'Your highlight, shared with the cloud. Waiting for your teacher. 3 comments.',
    ],
    ['mine sent back', { author: 'me', moderation: { status: 'Rejected' } }, 0, 'class', { kind: 'shared', audience: 'class', status: 'sentBack', comments: 0 }, { dot: 'sentBack' }, 'Your highlight, shared with the cloud. Sent back by your teacher.'],
    ['mine approved, with a comment', { author: 'me', moderation: { status: 'Approved' } }, 1, 'class', { kind: 'shared', audience: 'class', status: undefined, comments: 1 }, { count: 1 }, 'Your highlight, shared with the cloud. 1 comment.'],
    ['mine for my teachers: no review state', { author: 'me', moderation: { status: 'Pending' } }, 0, 'teachers', { kind: 'shared', audience: 'teachers', status: undefined, comments: 0 }, undefined, 'Your highlight, shared with your teachers.'],
    ['no author counts as mine', {}, 0, 'teachers', { kind: 'shared', audience: 'teachers', status: undefined, comments: 0 }, undefined, 'Your highlight, shared with your teachers.'],
  ])('%s', (_name, annotation, comments, audience, kind, badge, name) => {
    const pip = pipKind(annotation, 'me', comments, audience);
    expect(pip).toEqual(kind);
    if (!pip) return;
    expect(pipBadge(pip)).toEqual(badge);
    expect(pipName(pip, 'Highlight', annotation.author === 'ava' ? 'Ava Patel' : '')).toBe(name);
  });

  it('names a stranger "Cloud member", and the corner button by its count', () => {
    expect(pipName({ kind: 'theirs', comments: 0 }, 'Drawing', '')).toBe("Cloud member's drawing.");
    expect(pageNotesName(0)).toBe('Notes and comments on this page');
    expect(pageNotesName(4)).toBe('Notes and comments on this page (4)');
  });

  it.each([
    ['shared with this cloud, waiting', { visibleInClouds: ['c1'], moderation: { status: 'Pending' } }, { kind: 'shared', audience: 'class', status: 'waiting', comments: 0 }],
    ["for this cloud's teachers", { visibleToCloudAdmins: ['c1'] }, { kind: 'shared', audience: 'teachers', status: undefined, comments: 0 }],
    ['shared only in another cloud counts as private here', { visibleInClouds: ['c2'] }, undefined],
  ])('itemPip: %s', (_name, sharing, kind) => {
    expect(itemPip({ author: 'me', ...sharing }, 'me', 0, 'c1')).toEqual(kind);
  });
});
