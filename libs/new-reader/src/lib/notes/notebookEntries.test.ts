import { describe, expect, it } from 'vitest';
import { enhancedWords, epubThreads, notebookEntries, notebookItems, pageSections, searchEntries, whoCounts, type NotebookAnnotation, type NotebookComment } from './notebookEntries';
import { bookThreads, commentsBySubject } from './threads';

const names: Record<string, string> = { me: 'You', ava: 'Ava Patel' };
const nameOf = (id: string | undefined) => names[id ?? ''] ?? 'Cloud member';

const highlight = (id: string, page: number, top: number, over: Partial<NotebookAnnotation> = {}): NotebookAnnotation => ({
  id,
  type: 'Text',
  author: 'me',
  selectedText: `quote ${id}`,
  location: { pageNumber: page },
  data: { rects: [{ x: 0, y: top }] },
  ...over,
});
const enhanced = (id: string, type: string, page: number, created: string, over: Partial<NotebookAnnotation> = {}): NotebookAnnotation => ({
  id,
  type,
  author: 'ava',
  selectedText: '',
  created,
  location: { pageNumber: page },
  data: { rect: { x: 0, y: 0 } },
  ...over,
});
const comment = (on: string, text: string, created = '2024-01-01'): NotebookComment => ({ subjectType: 'Annotation', subjectId: on, text, created });

describe('the notebook list', () => {
  const annotations = [
    highlight('h1', 2, 40, { text: 'Why the delta?' }),
    highlight('h2', 1, 90),
    highlight('h3', 2, 10, { author: 'ava' }),
    enhanced('e1', 'Path', 2, '2024-02-02'),
    enhanced('e2', 'OverlayText', 2, '2024-01-05', { data: { text: '<p>Flood&nbsp;<b>plain</b></p>', rect: {} } }),
    enhanced('e3', 'Image', 0, '2024-01-01'),
    enhanced('e4', 'Media', 1, '2024-01-01', { deleted: true }),
  ];
  const comments = commentsBySubject([comment('h2', 'the heron waits'), comment('e1', 'nice drawing')]);
  const entries = notebookEntries(bookThreads(annotations, comments, true), annotations, comments, nameOf);

  it('orders by page, highlights in reading order before items oldest first', () => {
    expect(entries.map((entry) => entry.annotation.id)).toEqual(['h2', 'h3', 'h1', 'e2', 'e1']);
    expect(pageSections(entries).map((section) => [section.pageNumber, section.entries.length])).toEqual([
      [1, 1],
      [2, 4],
    ]);
  });

  it.each<[string, string[]]>([
    ['', ['h2', 'h3', 'h1', 'e2', 'e1']],
    ['  QUOTE   heron ', ['h2']],
    ['delta', ['h1']],
    ['ava', ['h3', 'e2', 'e1']],
    ['text box flood', ['e2']],
    ['drawing', ['e1']],
    ['you quote', ['h2', 'h1']],
    ['nothing-like-it', []],
  ])('finds %j', (search, found) => {
    expect(searchEntries(entries, search).map((entry) => entry.annotation.id)).toEqual(found);
  });

  it('counts what each filter would show of the matches', () => {
    expect(whoCounts(entries, 'me')).toEqual({ mine: 2, shared: 3 });
    expect(whoCounts(searchEntries(entries, 'quote'), 'me')).toEqual({ mine: 2, shared: 1 });
  });

  it.each<[Partial<NotebookAnnotation>, string]>([
    [{ text: '  ', data: { text: '<p>Look&nbsp;here</p>' } }, 'Look here'],
    [{ text: 'My <i>note</i>', data: { text: 'box' } }, 'My note'],
    [{ data: {} }, ''],
  ])('words of an item %#', (over, words) => expect(enhancedWords(enhanced('x', 'OverlayText', 1, '', over))).toBe(words));
});

describe('EPUB highlights', () => {
  const cfi = (n: number) => `epubcfi(/6/${n})`;
  const order = (a: string, b: string) => Number(/\/6\/(\d+)/.exec(a)![1]) - Number(/\/6\/(\d+)/.exec(b)![1]);
  const starts = [cfi(0), cfi(10), cfi(20), cfi(30), cfi(40), cfi(50), cfi(60)];
  const pageOf = (range: string) => (range.includes('broken') ? undefined : starts.filter((start) => order(start, range) <= 0).length);
  const epub = (id: string, range: string | undefined, page?: number): NotebookAnnotation => ({ id, type: 'Text', location: { range, ...(page === undefined ? {} : { pageNumber: page }) } });

  it('lists them by the page their CFI falls on now, else the stored page, then in CFI order', () => {
    const threads = epubThreads(
      [epub('moved', cfi(65), 4), epub('later', cfi(25)), epub('earlier', cfi(21)), epub('lost', 'broken', 4), epub('unpaged', 'broken'), epub('no range', undefined, 1)],
      new Map(),
      pageOf,
      order,
    );
    expect(threads.map((thread) => [thread.annotation.id, thread.pageNumber])).toEqual([
      ['unpaged', 1],
      ['earlier', 3],
      ['later', 3],
      ['lost', 5],
      ['moved', 7],
    ]);
  });
});

describe('the items the Notebook lists', () => {
  const items = [
    { id: 'drawing', type: 'Path' },
    { id: 'highlight', type: 'Text' },
    { id: 'published', type: 'HTML', options: { type: 'Publisher' } },
  ];
  it.each([
    ['a reader', false, false, ['drawing']],
    ["the book's publisher", false, true, ['drawing', 'published']],
    ['an EPUB', true, true, []],
  ])('for %s', (_who, epub, publisher, ids) => {
    expect(notebookItems(items, epub, publisher).map((item) => item.id)).toEqual(ids);
  });
});
