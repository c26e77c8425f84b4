import { describe, expect, it } from 'vitest';
import { InFlightBook } from './inFlight';

describe('requests in flight', () => {
  it('counts the most at once per path and prefix, and a reset keeps only those still in flight', () => {
    const book = new InFlightBook();
    const a1 = book.enter('api', '/api/a/1');
    const a2 = book.enter('api', '/api/a/2');
    const b = book.enter('api', '/api/b');
    a1();
    const a3 = book.enter('api', '/api/a/3');
    a2();
    a3();
    a3();
    expect(book.count('/api/a/*')).toEqual({ now: 0, most: 2 });
    expect(book.count('/api/b')).toEqual({ now: 1, most: 1 });
    expect(book.count('/api/*')).toEqual({ now: 1, most: 3 });
    expect(book.count('/api/*', 'content')).toEqual({ now: 0, most: 0 });
    book.reset();
    expect(book.count('/api/*')).toEqual({ now: 1, most: 1 });
    b();
    expect(book.count('/api/b')).toEqual({ now: 0, most: 1 });
  });
});
