import { describe, expect, it } from 'vitest';
import type { Annotation } from '@lumenleaf/data';
import {
  appliedFilter,
  DEFAULT_OLDER_FILTER,
  filterForTypes,
  filterForUsers,
  isDrawnItem,
  newMediaNote,
  startingValues,
  tickedTypes,
  updatedNote,
  visibleOlderAnnotations,
  type NoteFormValues,
} from './olderRules';

const ALL_TYPES = '|Path|Rectangle|OverlayText|Circle|HTML|Media|Image|Text';

describe('the filter string', () => {
  it.each([
    ['the default', DEFAULT_OLDER_FILTER, ['Path', 'Rectangle', 'OverlayText', 'Circle', 'HTML', 'Media', 'Image', 'Text']],
    ['an older filter of text highlights', 'My Annotations|Text', ['Text']],
    // "|Text" inside "|OverlayText" is not there: the bar comes before "Overlay".
    ['overlay text alone', 'Filtering Annotations|OverlayText', ['OverlayText']],
    ['a string that starts with a type', '|Text|Path', ['Path']],
    ['no types', 'No Annotations', []],
  ])('ticks the types of %s', (_case, filter, ticked) => {
    expect(tickedTypes(filter)).toEqual(ticked);
  });

  it.each([
    ['All becomes Filtering', DEFAULT_OLDER_FILTER, ['Text', 'Path'], 'Filtering Annotations|Path|Text'],
    ['My stays My', 'My Annotations|Text', ['Image', 'Text'], 'My Annotations|Image|Text'],
    ['No stays No', 'No Annotations', ['Circle'], 'No Annotations|Circle'],
    ['in the sheet’s order, whatever the ticking order', 'Filtering Annotations', ['Text', 'Media', 'Path'], 'Filtering Annotations|Path|Media|Text'],
    ['nothing ticked', DEFAULT_OLDER_FILTER, [], 'Filtering Annotations'],
  ])('rebuilds on a change of types: %s', (_case, filter, ticked, rebuilt) => {
    expect(filterForTypes(filter, ticked)).toBe(rebuilt);
  });

  it.each([
    [DEFAULT_OLDER_FILTER, `Filtering Annotations${ALL_TYPES}`],
    ['My Annotations|Text', 'My Annotations|Text'],
  ])('rebuilds %s on a change of users', (filter, rebuilt) => {
    expect(filterForUsers(filter)).toBe(rebuilt);
  });

  it.each([
    ['every type and every user', `Filtering Annotations${ALL_TYPES}`, ['a', 'b'], `All Annotations${ALL_TYPES}`],
    ['no users', `All Annotations${ALL_TYPES}`, [], `Filtering Annotations${ALL_TYPES}`],
    ['a type missing', 'All Annotations|Path|Text', ['a', 'b'], 'Filtering Annotations|Path|Text'],
    // Overlay text ticked does not stand for text highlights.
    ['every type but text highlights', 'Filtering Annotations|Path|Rectangle|OverlayText|Circle|HTML|Media|Image', ['a', 'b'], 'Filtering Annotations|Path|Rectangle|OverlayText|Circle|HTML|Media|Image'],
    ['My with everything ticked', `My Annotations${ALL_TYPES}`, ['a', 'b'], `My Annotations${ALL_TYPES}`],
  ])('applies %s', (_case, filter, users, applied) => {
    expect(appliedFilter(filter, users, 2)).toBe(applied);
  });
});

describe('the visible annotations', () => {
  const note = (id: string, extra: Partial<Annotation> = {}) => ({ id, author: 'ava', type: 'Text', location: { pageNumber: 1 }, ...extra }) as Annotation;
  const plain = note('plain');
  const noOptions = note('no-options', { options: undefined });
  const draft = note('draft', { options: { type: 'Publisher', status: 'Draft' } });
  const published = note('published', { options: { type: 'Publisher', status: 'Published' } });
  const drawing = note('drawing', { type: 'Path', author: 'me', version: '3' } as Partial<Annotation>);
  const pdfHighlight = note('pdf', { data: { rects: [{ x: 1, y: 1, width: 2, height: 2 }] } } as Partial<Annotation>);
  const epubHighlight = note('epub', { location: { pageNumber: 1, range: 'epubcfi(/6/2)' } });
  const all = [plain, noOptions, draft, published, drawing, pdfHighlight, epubHighlight];
  const ids = (list: readonly Annotation[]) => list.map((annotation) => annotation.id);

  it.each([
    ['media, for a reader', 'PLAYER', false, undefined, undefined, ['plain', 'no-options', 'drawing', 'pdf', 'epub']],
    ['media, for a publisher of the book', 'PLAYER', true, undefined, undefined, ['plain', 'no-options', 'draft', 'published', 'drawing', 'pdf', 'epub']],
    ['an image', 'IMAGE', true, undefined, undefined, []],
    ['an unknown file', 'UNKNOWN', true, undefined, undefined, []],
    ['a PDF: highlights with rectangles', 'PDF', false, undefined, undefined, ['drawing', 'pdf']],
    ['an EPUB: highlights with a range', 'EPUB', false, undefined, undefined, ['drawing', 'epub']],
    ['a saved filter without a user list is not applied', 'PLAYER', false, 'Filtering Annotations|Path', undefined, ['plain', 'no-options', 'drawing', 'pdf', 'epub']],
    ['a saved filter of drawings by me', 'PLAYER', false, 'Filtering Annotations|Path', ['me'], ['drawing']],
    ['an empty user list hides every typed note but published publisher notes', 'PLAYER', true, `Filtering Annotations${ALL_TYPES}`, [], ['published']],
  ] as const)('%s', (_case, fileType, publisher, filter, users, visible) => {
    expect(ids(visibleOlderAnnotations({ annotations: all, fileType, publisher, filter, users }))).toEqual(visible);
  });
});

describe('the dialogs and Edit', () => {
  it.each([
    ['a drawing', { type: 'Path', version: '3', location: { pageNumber: 2 } }, true],
    ['a drawing of the first form', { type: 'Rectangle', version: null, location: { pageNumber: 2 } }, true],
    ['a drawing without a place', { type: 'Path', version: '3', location: null }, false],
    ['a text highlight', { type: 'Text', version: '3', location: { pageNumber: 2 } }, false],
    ['a media note', { type: 'Text', version: '2', location: { pageNumber: 1 } }, false],
    ['a rich note of the newer form', { type: 'HTML', version: '2', location: { pageNumber: 1 } }, false],
  ] as const)('Edit on %s opens the drawing mode: %s', (_case, annotation, drawn) => {
    expect(isDrawnItem(annotation as Pick<Annotation, 'type' | 'version' | 'location'>)).toBe(drawn);
  });

  it('starts with the open cloud when nobody is chosen, and keeps a choice given', () => {
    expect(startingValues(undefined, 'cloud')).toMatchObject({ note: '', color: '#fff100', shared: false, visibleInClouds: ['cloud'], visibleToUsers: [] });
    expect(startingValues({ visibleToUsers: ['ava'] }, 'cloud')).toMatchObject({ visibleInClouds: [], visibleToUsers: ['ava'] });
  });

  const values: NoteFormValues = { note: '  as typed ', color: '#0000ff', shared: false, visibleInClouds: ['cloud'], visibleToUsers: ['ava'], annotatedText: '' };
  const now = new Date('2026-03-01T10:00:00.000Z');

  it('makes a private media note whatever was ticked while Shared is off, at the selection’s page or the first', () => {
    const note = newMediaNote({ values, author: 'me', book: 'book', now });
    expect(note).toMatchObject({ type: 'Text', bookType: 'MEDIA', version: '2', text: '  as typed ', color: '#0000ff', selectedText: '', location: { pageNumber: 1 }, visibleInClouds: [], visibleToUsers: [], deleted: false, tags: [] });
    expect(note.id).toMatch(/^[0-9a-f]{24}$/);
    expect([note.created, note.clientCreated, note.updated, note.clientUpdated]).toEqual(Array(4).fill(now.toISOString()));
    expect(newMediaNote({ values: { ...values, shared: true }, author: 'me', book: 'book', selection: { selectedText: 'birds', location: '3.7' }, now })).toMatchObject({
      selectedText: 'birds',
      location: { pageNumber: 3 },
      visibleInClouds: ['cloud'],
      visibleToUsers: ['ava'],
    });
  });

  it('updates the colour, the text and who sees it, and keeps the rest', () => {
    const previous = { id: 'n', author: 'ava', type: 'Text', created: 'then', updated: 'then', visibleInClouds: ['cloud'], visibleToUsers: [], selectedText: 'q' } as unknown as Annotation;
    expect(updatedNote(previous, { ...values, shared: true, visibleToUsers: [] }, now)).toMatchObject({ id: 'n', created: 'then', updated: now.toISOString(), clientUpdated: now.toISOString(), selectedText: 'q', visibleInClouds: ['cloud'], visibleToUsers: [] });
    expect(updatedNote(previous, values, now)).toMatchObject({ visibleInClouds: [], visibleToUsers: [] });
  });
});
