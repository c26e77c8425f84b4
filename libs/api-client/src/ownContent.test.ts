import { describe, expect, it } from 'vitest';
import { saveOwnContent, uploadFile } from './ownContent';
import { routeFetchTo, scriptedFetch } from './testing';

const upload = () =>
  uploadFile('tok', new Blob(['%PDF'], { type: 'application/pdf' }), { mimeType: 'application/pdf', fileExtension: 'pdf', resourceType: 'Bookbytes', fileName: 'notes.pdf' });

describe('uploadFile', () => {
  it('posts the file as the form field "file" with the query in order and the bearer token', async () => {
    const network = routeFetchTo(scriptedFetch().on('POST', '/api/lmf/v14/upload/book', { body: { result: { userUploadId: 'up1' } } }));
    await expect(upload()).resolves.toBe('up1');
    const [request] = network.requests;
    expect(request!.url.search).toBe('?mimeType=application%2Fpdf&fileExtension=pdf&lqsResourceType=Bookbytes');
    expect(request!.headers).toEqual({ Authorization: 'Bearer tok', Accept: 'application/json' });
    const file = (request!.body as FormData).get('file') as File;
    expect(file.name).toBe('notes.pdf');
  });

  it.each([
    [{ body: { result: { error: 'Too large' } } }, 'Uploading the file: Too large'],
    [{ body: { result: {} } }, 'Uploading the file failed. Please try again.'],
    [{ status: 500, text: 'oops' }, 'Uploading the file failed. Please try again.'],
  ])('fails on %j', async (answer, message) => {
    routeFetchTo(scriptedFetch().on('POST', '/api/lmf/v14/upload/book', answer));
    await expect(upload()).rejects.toThrow(message);
  });
});

describe('saveOwnContent', () => {
  it('sends printable and comments as false when not given, and gives the new id', async () => {
    const network = routeFetchTo(scriptedFetch().on('POST', '/api/lmf/v14/update/book/wc', { body: { result: { id: 'b9' } } }));
    await expect(saveOwnContent('tok', { title: 'Mine', cloudIds: [], type: 'EBook', bookbytesUploadId: 'up1' })).resolves.toBe('b9');
    expect(network.requests[0]!.body).toEqual({ cloudIds: [], title: 'Mine', type: 'EBook', options: { printable: false, comments: false }, bookbytesUploadId: 'up1' });
  });

  it('fails without an id in the answer', async () => {
    routeFetchTo(scriptedFetch().on('POST', '/api/lmf/v14/update/book/wc', { body: { result: {} } }));
    await expect(saveOwnContent('tok', { title: 'Mine', cloudIds: [], type: 'Media' })).rejects.toThrow('Saving it to your content failed. Please try again.');
  });
});
