import { describe, expect, it } from 'vitest';
import { canEditAnnotation, isPublisherOfBook } from './annotationRights';

describe('canEditAnnotation', () => {
  it.each([
    ['the author', { id: 'u1', role: 'Student' }, { author: 'u1' }, true],
    ['a teacher', { id: 't1', role: 'Teacher' }, { author: 'u1' }, true],
    ['a classmate', { id: 'u2', role: 'Student' }, { author: 'u1' }, false],
    ['a user without an id', { role: 'Teacher' }, { author: 'u1' }, false],
    ['no user', undefined, { author: 'u1' }, false],
    ['no item', { id: 'u1' }, undefined, false],
  ])('%s', (_case, user, annotation, allowed) => {
    expect(canEditAnnotation(user, annotation)).toBe(allowed);
  });
});

describe('isPublisherOfBook', () => {
  const scope = { U_Publisher_Author: { publishers: ['Tidewater Press'] } };
  it.each([
    ['a book of a listed publisher', { publisher: 'Tidewater Press' }, scope, true],
    ['another publisher', { publisher: 'Other' }, scope, false],
    ['a book without a publisher', { publisher: null }, scope, false],
    ['no scope parameters', { publisher: 'Tidewater Press' }, undefined, false],
  ])('%s', (_case, book, params, publisher) => {
    expect(isPublisherOfBook(book, params)).toBe(publisher);
  });
});
