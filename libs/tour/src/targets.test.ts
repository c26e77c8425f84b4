import { describe, expect, it } from 'vitest';
import { tourSelector, tourTarget } from './targets';

describe('tour targets', () => {
  it('joins the non-empty names, or gives no attribute', () => {
    expect(tourTarget('reader.page')).toEqual({ 'data-tour': 'reader.page' });
    expect(tourTarget('reader.topBar', '', undefined, 'reader.back')).toEqual({ 'data-tour': 'reader.topBar reader.back' });
    expect(tourTarget()).toEqual({});
    expect(tourTarget('', false)).toEqual({});
  });

  it('selects an element by one of its names, quotes escaped', () => {
    expect(tourSelector('reader.page')).toBe('[data-tour~="reader.page"]');
    expect(tourSelector('a"b')).toBe('[data-tour~="a\\"b"]');
  });
});
