import { describe, expect, it } from 'vitest';
import { newNoteComment, noteCommentAsTyped } from './comment';

describe('newNoteComment', () => {
  it('makes a comment on the note with one time for every stamp and the trimmed text', () => {
    const now = new Date('2026-03-01T10:00:00.000Z');
    const comment = newNoteComment('u1', 'n1', '  Good point \n', now)!;
    expect(comment).toEqual({
      id: expect.stringMatching(/^[0-9a-f]{24}$/),
      authorId: 'u1',
      created: now.toISOString(),
      updated: now.toISOString(),
      clientCreated: now.toISOString(),
      clientUpdated: now.toISOString(),
      deleted: false,
      subjectId: 'n1',
      subjectType: 'Annotation',
      version: '2',
      visibleInClouds: [],
      text: 'Good point',
    });
  });

  it.each([
    ['nobody signed in', undefined, 'Hello'],
    ['only spaces', 'u1', '   \n '],
  ])('makes nothing with %s', (_case, author, text) => {
    expect(newNoteComment(author, 'n1', text)).toBeUndefined();
  });
});

describe('noteCommentAsTyped', () => {
  it.each([
    ['spaces kept', '  Good point \n', '  Good point \n'],
    ['an empty text', '', ''],
  ])('posts the text exactly as typed: %s', (_case, typed, text) => {
    expect(noteCommentAsTyped('u1', 'n1', typed)).toMatchObject({ authorId: 'u1', subjectId: 'n1', subjectType: 'Annotation', text });
  });

  it('makes nothing with nobody signed in', () => {
    expect(noteCommentAsTyped(undefined, 'n1', 'Hello')).toBeUndefined();
  });
});
