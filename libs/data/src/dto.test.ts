import { describe, expect, it } from 'vitest';
import { BookType, LQSBookData, LQSResource, Tag } from './dto';

const resource = {
  type: 'Bookbytes',
  mimeType: 'application/pdf',
  version: 2,
  fileName: 'atlas-of-rivers',
  fileExt: 'pdf',
  finalFileSize: 48213,
  srcChecksum: '9f2c',
  minor: 0,
  longId: 'lqs-0001',
};

const tag = {
  id: 't1',
  owner: 'u1',
  name: 'Poetry',
  bookIds: ['b1'],
  version: '1',
  created: '2024-01-01T00:00:00Z',
  updated: '2024-01-02T00:00:00Z',
  deleted: false,
};

describe('wire codecs', () => {
  it.each([
    ['a full resource', LQSResource, resource, true],
    ['a resource of another kind', LQSResource, { ...resource, type: 'Audio' }, true],
    ['a resource without its checksum', LQSResource, { ...resource, srcChecksum: undefined }, false],
    ['a resource whose version is text', LQSResource, { ...resource, version: '2' }, false],
    ['book data with resources', LQSBookData, { resources: [resource] }, true],
    ['book data with a broken resource', LQSBookData, { resources: [{ ...resource, minor: null }] }, false],
    ['book data without resources', LQSBookData, { isbn: '123' }, false],
    ['a book type', BookType, 'EBook', true],
    ['an unknown book type', BookType, 'Video', false],
    ['a tag', Tag, tag, true],
    ['a tag with a numeric book id', Tag, { ...tag, bookIds: [1] }, false],
    ['null', Tag, null, false],
  ] as const)('%s', (_case, codec, value, valid) => {
    expect(codec.is(value)).toBe(valid);
    expect(codec.decode(value).ok).toBe(valid);
  });

  it('keeps the members of book data it does not interpret', () => {
    const decoded = LQSBookData.decode({ resources: [resource], publisherRef: 'P-7' });
    expect(decoded).toEqual({ ok: true, value: { resources: [resource], publisherRef: 'P-7' } });
  });

  it('names the failing member', () => {
    const decoded = LQSBookData.decode({ resources: [{ ...resource, fileExt: 3 }] });
    expect(decoded.ok).toBe(false);
    if (!decoded.ok) expect(decoded.errors[0]).toMatch(/^LQSBookData\.resources\.0\.fileExt: /);
  });
});
