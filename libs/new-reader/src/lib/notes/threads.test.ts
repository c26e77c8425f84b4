import { describe, expect, it } from 'vitest';
import { bookItems, bookThreads, commentsBySubject, onPage, type ThreadAnnotation, type ThreadComment } from './threads';

const highlight = (id: string, page: number, top: number, over: Partial<ThreadAnnotation> = {}): ThreadAnnotation => ({
  id,
  type: 'Text',
  text: '',
  location: { pageNumber: page },
  data: { rects: [{ left: 5, top: top + 4 }, { x: 5, y: top }] },
  ...over,
});
const item = (id: string, type: string, page: number, y: number, over: Partial<ThreadAnnotation> = {}): ThreadAnnotation => ({ id, type, location: { pageNumber: page }, data: { rect: { x: 0, y, width: 5, height: 5 } }, ...over });
const comment = (on: string, created: string, over: Partial<ThreadComment> = {}): ThreadComment => ({ subjectType: 'Annotation', subjectId: on, created, ...over });

describe('threads', () => {
  const comments = commentsBySubject([
    comment('h2', '2024-01-02'),
    comment('h2', '2024-01-01'),
    comment('h2', '2024-01-03', { deleted: true }),
    comment('h3', '2024-01-01', { subjectType: 'Book' }),
    comment('i1', '2024-01-01'),
  ]);

  it('groups live comments on notes by subject, oldest first', () => {
    expect([...comments.keys()]).toEqual(['h2', 'i1']);
    expect(comments.get('h2')!.map((c) => c.created)).toEqual(['2024-01-01', '2024-01-02']);
  });

  const annotations = [
    highlight('h1', 2, 50),
    highlight('h2', 1, 80),
    highlight('h3', 1, 20, { text: 'a note' }),
    highlight('h4', 1, 10, { text: '   ' }),
    highlight('gone', 1, 10, { deleted: true, text: 'x' }),
    highlight('epub', 0, 10, { text: 'x', location: { pageNumber: 0 } }),
    highlight('bare', 1, 10, { text: 'x', data: { rects: [] } }),
    item('i1', 'Path', 1, 30),
    item('i2', 'Rectangle', 1, 6),
    item('i3', 'OverlayText', 2, 1, { deleted: true }),
    item('i4', 'Image', 1, 1, { data: {} }),
  ];

  it.each<[string, boolean, string[]]>([
    ['with a note or comments only, by page then top', false, ['h3:1:20', 'h2:1:80']],
    ['every highlight', true, ['h4:1:10', 'h3:1:20', 'h2:1:80', 'h1:2:50']],
  ])('lists highlights %s', (_name, every, listed) => {
    expect(bookThreads(annotations, comments, every).map((t) => `${t.annotation.id}:${t.pageNumber}:${t.top}`)).toEqual(listed);
  });

  it('lists live items with a rectangle, tops in CSS px, a page at a time', () => {
    const items = bookItems(annotations, comments);
    expect(items.map((t) => [t.annotation.id, t.top, t.comments.length])).toEqual([
      ['i2', 8, 0],
      ['i1', 40, 1],
    ]);
    expect(onPage(bookThreads(annotations, comments, true), 2).map((t) => t.annotation.id)).toEqual(['h1']);
  });
});
