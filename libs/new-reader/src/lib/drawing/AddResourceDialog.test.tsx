// Add resource as a teacher meets it: a link or an uploaded file becomes a request for the page in
// view, the upload's requests go in order, and a cancel or a missing link adds nothing.
import * as React from 'react';
import { act, fireEvent, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import '../../../../../tooling/vitest.primitives-setup';
import { routeFetchTo } from '../../../../api-client/src/testing/networkSetup';
import { scriptedFetch } from '../../../../api-client/src/testing/scriptedFetch';
import { renderInReader } from '../testing/renderReader';
import { AddResourceDialog, type ResourceRequest } from './AddResourceDialog';

const UPLOADED = 'http://api.test/uploads/up1/clip.webm';

function open(onRequest: (request: ResourceRequest) => void) {
  const onOpenChange = vi.fn();
  const rendered = renderInReader(<AddResourceDialog open onOpenChange={onOpenChange} pageNumber={12} onRequest={onRequest} />, {
    token: 'tok',
    user: { id: 'teacher1', permissions: ['Media'] },
    readerData: { bookId: 'b1' },
  });
  return { ...rendered, onOpenChange };
}

async function chooseFile(name: string, agree = true) {
  await userEvent.click(screen.getByRole('tab', { name: 'Upload' }));
  const input = document.querySelector<HTMLInputElement>('input[type=file]')!;
  fireEvent.change(input, { target: { files: [new File([new Uint8Array([0x1a, 0x45, 0xdf, 0xa3])], name, { type: 'video/webm' })] } });
  if (agree) await userEvent.click(screen.getByRole('checkbox'));
}

describe('Add resource', () => {
  it('places a Shorts link on the page in view, starting drawing mode there', async () => {
    routeFetchTo(scriptedFetch());
    const onRequest = vi.fn();
    const { store, onOpenChange } = open(onRequest);
    await userEvent.type(screen.getByRole('textbox', { name: 'Link' }), 'https://www.youtube.com/shorts/abcdefghijk');
    await userEvent.type(screen.getByRole('textbox', { name: 'Description (optional)' }), '  A short one  ');
    await userEvent.click(screen.getByRole('button', { name: 'Add' }));
    expect(onOpenChange).toHaveBeenCalledWith(false);
    expect(store.getState().AnnotationsState.currentlyDrawing).toMatchObject({ pageNumber: 12 });
    const { pageNumber, record } = onRequest.mock.calls[0]![0] as ResourceRequest;
    expect(pageNumber).toBe(12);
    expect(record).toMatchObject({
      type: 'Media',
      author: 'teacher1',
      book: 'b1',
      location: { pageNumber: 12 },
      data: { url: 'https://www.youtube.com/shorts/abcdefghijk', variant: 'Embedded', description: 'A short one', rect: { x: 0, y: 0, width: 0, height: 0 } },
    });
  });

  it('uploads a file to the own content only, in order, and places it by its address', async () => {
    const network = routeFetchTo(
      scriptedFetch()
        .on('POST', '/api/lmf/v14/upload/book', { body: { result: { userUploadId: 'up1' }, error: null } })
        .on('POST', '/api/lmf/v14/update/book/wc', { body: { result: { id: 'item1' }, error: null } })
        .on('POST', '/api/lmf/v14/get/all', { body: { result: { books: [{ id: 'item1', title: 'clip', downloadURI: UPLOADED }] }, error: null } }),
    );
    const onRequest = vi.fn();
    open(onRequest);
    await chooseFile('clip.webm');
    await userEvent.click(screen.getByRole('button', { name: 'Upload and add' }));
    await waitFor(() => expect(onRequest).toHaveBeenCalled());
    const paths = network.requests.map((request) => request.path);
    expect(paths).toEqual(['/api/lmf/v14/upload/book', '/api/lmf/v14/update/book/wc', '/api/lmf/v14/get/all']);
    const upload = network.requests[0]!.url.searchParams;
    expect([upload.get('mimeType'), upload.get('fileExtension'), upload.get('lqsResourceType')]).toEqual(['video/webm', 'webm', 'Bookbytes']);
    expect(network.requests[1]!.body).toMatchObject({ cloudIds: [], type: 'EBook', title: 'clip', bookbytesUploadId: 'up1' });
    expect((onRequest.mock.calls[0]![0] as ResourceRequest).record.data.url).toBe(UPLOADED);
  });

  it('says so when the new item has no link after the upload, and adds nothing', async () => {
    routeFetchTo(
      scriptedFetch()
        .on('POST', '/api/lmf/v14/upload/book', { body: { result: { userUploadId: 'up1' }, error: null } })
        .on('POST', '/api/lmf/v14/update/book/wc', { body: { result: { id: 'item1' }, error: null } })
        .on('POST', '/api/lmf/v14/get/all', { body: { result: { books: [] }, error: null } }),
    );
    const onRequest = vi.fn();
    open(onRequest);
    await chooseFile('clip.webm');
    await userEvent.click(screen.getByRole('button', { name: 'Upload and add' }));
    expect(await screen.findByText('It uploaded, but its link could not be found. Look for it in My content.')).toBeInTheDocument();
    expect(onRequest).not.toHaveBeenCalled();
    expect(screen.getByRole('button', { name: 'Upload and add' })).toBeEnabled();
  });

  it('adds nothing and says nothing when cancelled during the upload', async () => {
    let signal: AbortSignal | undefined;
    const network = routeFetchTo(
      scriptedFetch().on('POST', '/api/lmf/v14/upload/book', () => new Promise(() => {})),
    );
    const seen = network.fetch;
    network.fetch = (input, init) => {
      signal = init?.signal ?? undefined;
      return seen(input, init);
    };
    const onRequest = vi.fn();
    const { onOpenChange } = open(onRequest);
    await chooseFile('clip.webm');
    await userEvent.click(screen.getByRole('button', { name: 'Upload and add' }));
    expect(await screen.findByRole('button', { name: 'Uploading…' })).toBeDisabled();
    await userEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(signal?.aborted).toBe(true);
    expect(onOpenChange).toHaveBeenCalledWith(false);
    await act(async () => {});
    expect(network.to('/api/lmf/v14/update/book/wc')).toHaveLength(0);
    expect(onRequest).not.toHaveBeenCalled();
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('refuses a picture over 25 MB before anything is sent', async () => {
    const network = routeFetchTo(scriptedFetch());
    open(vi.fn());
    await userEvent.click(screen.getByRole('tab', { name: 'Upload' }));
    const big = new File([new Uint8Array(8)], 'big.png', { type: 'image/png' });
    Object.defineProperty(big, 'size', { value: 30 * 1024 * 1024 });
    fireEvent.change(document.querySelector<HTMLInputElement>('input[type=file]')!, { target: { files: [big] } });
    await userEvent.click(screen.getByRole('checkbox'));
    await userEvent.click(screen.getByRole('button', { name: 'Upload and add' }));
    expect(await screen.findByText('This file is too big to upload: images can be up to 25 MB.')).toBeInTheDocument();
    expect(network.requests).toHaveLength(0);
  });

  it('asks for the agreement before an upload, and names a link that is none', async () => {
    routeFetchTo(scriptedFetch());
    open(vi.fn());
    await userEvent.type(screen.getByRole('textbox', { name: 'Link' }), 'not a link');
    expect(screen.getByRole('alert')).toHaveTextContent('That doesn’t look like a web link.');
    expect(screen.getByRole('button', { name: 'Add' })).toBeDisabled();
    await chooseFile('clip.webm', false);
    expect(screen.getByRole('alert')).toHaveTextContent('Tick the agreement above to upload it.');
  });
});
