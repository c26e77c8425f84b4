import { describe, expect, it } from 'vitest';
import { clearedBy, contentProblems, fileFactsOfUrl, thumbnailTextFromFileName, thumbnailUploadOf, titleFromFileName, uploadWizardSchema, emptyUploadValues, type UploadContent } from './uploadRules';

const file = (name: string, type: string) => new File(['x'], name, { type });
const content = (type: UploadContent['type'], fields: Partial<UploadContent> = {}): UploadContent => ({ type, file: null, url: '', ...fields });

describe('contentProblems', () => {
  it.each([
    ['no type', content(''), { type: 'Please select a content type' }],
    ['a type outside the table', content('poster' as UploadContent['type']), { type: 'Invalid content type' }],
    ['a book PDF address', content('book', { url: 'https://example.org/Notes.PDF' }), {}],
    ['a book address with a query after .pdf', content('book', { url: 'https://example.org/a.pdf?x=1' }), { url: 'Content must be one of these types: pdf, epub' }],
    ['a book address of a web page', content('book', { url: 'https://example.org/page' }), { url: 'Content must be one of these types: pdf, epub' }],
    ['a book PDF file', content('book', { file: file('a.pdf', 'application/pdf') }), {}],
    ['a Word file as a book', content('book', { file: file('a.docx', 'application/vnd.openxmlformats-officedocument.wordprocessingml.document') }), { file: 'Content must be one of these types: pdf, epub' }],
    ['a book with file and address', content('book', { file: file('a.pdf', 'application/pdf'), url: 'https://example.org/a.pdf' }), { file: 'Either a file OR a URL must be provided' }],
    ['a book with neither', content('book'), { file: 'Either a file OR a URL must be provided' }],
    ['a website', content('website', { url: 'https://www.example.com' }), {}],
    ['a website ending in a path', content('website', { url: 'https://example.org/lessons/' }), {}],
    ['a website without an address', content('website'), { url: 'Website content should only have a URL' }],
    ['a website with a file', content('website', { url: 'https://example.org', file: file('a.pdf', 'application/pdf') }), { url: 'Website content should only have a URL' }],
    ['a local file address', content('website', { url: 'file:///etc/passwd' }), { url: 'Invalid URL format' }],
    ['a script address', content('website', { url: 'javascript:alert(1)' }), { url: 'Invalid URL format' }],
    ['a book script address ending in .pdf', content('book', { url: 'javascript:alert(1)//.pdf' }), { url: 'Invalid URL format' }],
    ['not an address', content('website', { url: 'www.example.com' }), { url: 'Invalid URL format' }],
    ['an image JPEG', content('image', { file: file('a.jpeg', 'image/jpeg') }), {}],
    ['a WebP image', content('image', { file: file('a.webp', 'image/webp') }), { file: 'Content must be one of these types: jpg, png, gif' }],
    ['an MP3', content('audio', { file: file('a.mp3', 'audio/mpeg') }), {}],
    ['a video without a file', content('video'), { file: 'Either a file OR a URL must be provided' }],
  ])('%s', (_, given, problems) => {
    expect(contentProblems(given)).toEqual(problems);
  });

  it('is what the schema reports under the content fields, with the other steps\' messages', () => {
    const result = uploadWizardSchema.safeParse({ ...emptyUploadValues(), content: content('website', { url: 'file:///etc/passwd' }) });
    expect(result.success).toBe(false);
    const issues = result.error!.issues.map((issue) => [issue.path.join('.'), issue.message]);
    expect(issues).toEqual([
      ['content.url', 'Invalid URL format'],
      ['thumbnail', 'A thumbnail is required'],
      ['title', 'A title is required'],
      ['termsAndConditions', 'You must agree to the terms and conditions'],
    ]);
  });
});

describe('clearedBy', () => {
  const names = (field: Parameters<typeof clearedBy>[0]) => clearedBy(field, 'c1').map(([name]) => name);
  it.each([
    ['content.type', ['content.url', 'content.file', 'thumbnail', 'title', 'description', 'printable', 'comments', 'clouds', 'termsAndConditions']],
    ['content.file', ['thumbnail', 'title', 'description', 'printable', 'comments', 'clouds', 'termsAndConditions']],
    ['thumbnail', ['title', 'description', 'printable', 'comments', 'clouds', 'termsAndConditions']],
    ['description', ['clouds', 'termsAndConditions']],
    ['clouds', ['termsAndConditions']],
    ['termsAndConditions', []],
  ] as const)('a change of %s clears %j', (field, cleared) => {
    expect(names(field)).toEqual(cleared);
  });

  it('puts the clouds back to the cloud the wizard came from, or none', () => {
    expect(clearedBy('title', 'c1')).toContainEqual(['clouds', ['c1']]);
    expect(clearedBy('title')).toContainEqual(['clouds', []]);
    expect(clearedBy('content.url')).toContainEqual(['title', '']);
  });
});

describe('names', () => {
  it.each([
    ['Field notes.v2.pdf', 'Field notes.v2', 'Field notes.v2'],
    ['README', '', 'README'],
    ['www.example.com', 'www.example', 'www.example.com'],
    ['', '', ''],
  ])('%j gives the title %j and the thumbnail text %j', (name, title, text) => {
    expect(titleFromFileName(name)).toBe(title);
    expect(thumbnailTextFromFileName(name)).toBe(text);
  });

  it.each([
    ['https://www.example.com', { mimeType: 'application/epub+zip', name: 'www.example.com' }],
    ['https://example.org/books/Trees.PDF', { mimeType: 'application/pdf', name: 'Trees.PDF' }],
    ['https://example.org/lessons/', { mimeType: 'application/epub+zip', name: '' }],
  ])('the address %s tells %j', (url, facts) => {
    expect(fileFactsOfUrl(url)).toEqual(facts);
  });
});

describe('thumbnailUploadOf', () => {
  it.each([
    ['data:image/jpeg;base64,/9j/4A==', 'image/jpeg', 'jpg', [0xff, 0xd8, 0xff, 0xe0]],
    ['data:image/png;base64,iVBORw==', 'image/png', 'png', [0x89, 0x50, 0x4e, 0x47]],
    ['data:image/gif;base64,R0lGODlh', 'image/gif', 'gif', [0x47, 0x49, 0x46, 0x38, 0x39, 0x61]],
  ])('reads %s', (dataUrl, mimeType, extension, bytes) => {
    expect(thumbnailUploadOf(dataUrl)).toEqual({ mimeType, extension, bytes: new Uint8Array(bytes) });
  });

  it.each([
    ['data:image/webp;base64,UklGRg==', 'File extension webp is not allowed. Allowed extensions are: jpg, png, gif'],
    ['data:image/png;base64,not base64!', 'Invalid base64 string format'],
    ['data:image/png;base64,abc', 'Invalid base64 string format'],
    ['https://example.org/cover.png', 'Invalid base64 string format'],
    ['', 'Invalid base64 string format'],
  ])('refuses %j', (dataUrl, message) => {
    expect(() => thumbnailUploadOf(dataUrl)).toThrow(message);
  });
});
