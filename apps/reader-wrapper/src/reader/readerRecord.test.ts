import { describe, expect, it } from 'vitest';
import { initialPlaceOf } from './initialPlace';
import { bookFileUrl, loadingBookOf, useReaderState, type ReaderAppState, type ReaderBook } from './readerRecord';

describe('the place a link asks for', () => {
  it.each([
    ['epubcfi(/6/4!/4/2/1:0)', { location: 'epubcfi(/6/4!/4/2/1:0)' }],
    ['12', { pageNumber: 12 }],
    ['12abc', { pageNumber: 12 }],
    // A `p` that is no place asks for none, so the saved place stays.
    ['chapter-two', {}],
    ['', {}],
    [null, {}],
  ])('%j gives %j', (p, place) => {
    expect(initialPlaceOf(p)).toEqual(place);
  });
});

const book: ReaderBook = {
  id: 'b1',
  title: 'The River Atlas',
  authorName: 'Mira Okafor',
  downloadURI: 'http://api.lumenleaf.example/files/atlas.pdf',
  imageThumbnailURI: 'http://api.lumenleaf.example/files/atlas.png',
  options: { printable: true },
};
const saved: ReaderAppState = {
  tags: { webComponent: 'Reader', realm: 'ViewState', bookId: 'b1' },
  state: { location: '40', pageNumberStart: 40, pageNumberEnd: 40, scale: 1.5 },
  version: '3',
};

describe('the reader record', () => {
  it('opens a link at its page with the saved zoom', () => {
    const { reader } = useReaderState(book, { id: 'c1' }, [saved], { id: 'u1' }, 12);
    expect(reader).toMatchObject({
      bookId: 'b1',
      cloudId: 'c1',
      fileUrl: 'https://content.lumenleaf.example/files/atlas.pdf',
      viewState: { location: '12', pageNumberStart: 12, pageNumberEnd: 12, scale: 1.5 },
      version: '3',
      bookOptions: { printable: true },
    });
  });

  it('keeps the saved place without a link, and has no view state without a saved one', () => {
    expect(useReaderState(book, { id: 'c1' }, [saved], null).reader?.viewState).toMatchObject({ location: '40', pageNumberStart: 40 });
    const { reader } = useReaderState(book, { id: 'c1' }, [], null);
    expect(reader?.viewState).toBeUndefined();
    expect(reader?.version).toBeUndefined();
  });

  it.each(['xyz', ''])('keeps the saved place for an address whose p %j does not parse', (p) => {
    const { pageNumber, location } = initialPlaceOf(p);
    const { reader } = useReaderState(book, { id: 'c1' }, [saved], null, pageNumber, location);
    expect(reader?.viewState).toMatchObject({ location: '40', pageNumberStart: 40, pageNumberEnd: 40 });
  });

  it('builds nothing without a cloud', () => {
    expect(useReaderState(book, undefined, [saved], null)).toEqual({});
  });

  it('takes the newest content-service resources before the old addresses', () => {
    const withLqs: ReaderBook = {
      ...book,
      lqsData: {
        resources: [
          { type: 'Bookbytes', fileName: 'atlas-v1', fileExt: 'pdf', version: 1 },
          { type: 'Bookbytes', fileName: 'atlas-v2', fileExt: 'pdf', version: 2 },
          { type: 'Thumbnail', fileName: 'atlas', fileExt: 'png', version: 1 },
        ],
      } as ReaderBook['lqsData'],
    };
    expect(bookFileUrl(withLqs)).toBe('http://localhost:4300/lqs/bookbytes/atlas-v2.pdf');
    expect(loadingBookOf(withLqs)).toEqual({
      title: 'The River Atlas',
      author: 'Mira Okafor',
      coverUrl: 'http://localhost:4300/lqs/thumbnail/atlas.png',
    });
    expect(loadingBookOf(book)?.coverUrl).toBe('https://content.lumenleaf.example/files/atlas.png');
  });
});
