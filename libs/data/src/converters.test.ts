import { describe, expect, it } from 'vitest';
import { storeBookmarkToReaderBookmark, storeCommentToReaderComment, storeTagToReaderTag } from './converters';

describe('store to wire converters', () => {
  it('writes bookmark stamps as text and defaults the version', () => {
    const wire = storeBookmarkToReaderBookmark({ id: 'bm1', location: '4', clientCreated: 1_700_000_000_000 });
    expect(wire).toEqual({ id: 'bm1', location: '4', version: '2', clientCreated: '1700000000000', clientUpdated: undefined });
  });

  it('keeps a bookmark version that is set', () => {
    expect(storeBookmarkToReaderBookmark({ version: '3' }).version).toBe('3');
  });

  it('fills a comment and always sends version 2', () => {
    const wire = storeCommentToReaderComment({ id: 'c1', version: '1', text: 'Look here' });
    expect(wire).toEqual({
      id: 'c1',
      version: '2',
      text: 'Look here',
      authorId: '',
      subjectId: '',
      subjectType: 'Unknown',
      visibleInClouds: [],
    });
  });

  it('writes tag stamps as text', () => {
    expect(storeTagToReaderTag({ id: 't', created: 5, updated: '2024-01-01' })).toEqual({
      id: 't',
      created: '5',
      updated: '2024-01-01',
    });
  });
});
