import { describe, expect, it } from 'vitest';
import { cn, cx } from './utils';

describe('cn', () => {
  it.each([
    ['a caller height replaces the component height', ['lmf-h-9 lmf-px-4', 'lmf-h-10'], 'lmf-px-4 lmf-h-10'],
    ['padding on all sides replaces both axes', ['lmf-px-4 lmf-py-2', 'lmf-p-0'], 'lmf-p-0'],
    ['variants conflict only within the same variant', ['hover:lmf-bg-primary lmf-bg-white', 'hover:lmf-bg-light'], 'lmf-bg-white hover:lmf-bg-light'],
    ['token colours with opacity conflict with plain ones', ['lmf-bg-primary/90', 'lmf-bg-destructive'], 'lmf-bg-destructive'],
    ['classes of other sheets are kept as they are', ['btn btn-primary lmf-h-9', 'btn-lg lmf-h-8'], 'btn btn-primary btn-lg lmf-h-8'],
    ['empty values, lists and flag maps', ['a', null, false, ['b', { c: true, d: false }], ''], 'a b c'],
  ])('%s', (_name, input, expected) => {
    expect(cn(...input)).toBe(expected);
  });
});

describe('cx', () => {
  it('joins without resolving conflicts', () => {
    expect(cx('lmf-h-9', undefined, 'lmf-h-10', { 'lmf-p-2': true })).toBe('lmf-h-9 lmf-h-10 lmf-p-2');
  });
});
