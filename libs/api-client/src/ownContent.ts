// Putting a file into the user's own content: upload the bytes, then make the item from the upload ids.
import { ownContentResult } from './answers';
import { apiRequest } from './request';

export type UploadResourceType = 'Bookbytes' | 'Thumbnail';

export interface UploadOptions {
  mimeType: string;
  fileExtension: string;
  resourceType: UploadResourceType;
  /** The name to send with a blob that has none. */
  fileName?: string;
  signal?: AbortSignal;
}

/** Uploads the bytes; gives the id under which the server holds them. */
export async function uploadFile(token: string | null | undefined, file: Blob, options: UploadOptions): Promise<string> {
  const form = new FormData();
  if (options.fileName !== undefined) form.append('file', file, options.fileName);
  else form.append('file', file);
  const response = await apiRequest('/api/lmf/v14/upload/book', {
    method: 'POST',
    token,
    body: form,
    signal: options.signal,
    query: [
      ['mimeType', options.mimeType],
      ['fileExtension', options.fileExtension],
      ['lqsResourceType', options.resourceType],
    ],
  });
  const result = await ownContentResult<{ userUploadId?: string }>(response, 'Uploading the file');
  if (!result.userUploadId) throw new Error('Uploading the file failed. Please try again.');
  return result.userUploadId;
}

export interface OwnContentItem {
  title: string;
  description?: string;
  cloudIds: string[];
  type: 'EBook' | 'Media';
  printable?: boolean;
  comments?: boolean;
  bookbytesUploadId?: string;
  thumbnailUploadId?: string;
  /** An outside address, for a link item. */
  downloadURI?: string | null;
}

/** Makes an item of the user's own content; gives its id. It reaches the store with the next load or delta. */
export async function saveOwnContent(token: string | null | undefined, item: OwnContentItem): Promise<string> {
  const body = {
    cloudIds: item.cloudIds,
    title: item.title,
    description: item.description || undefined,
    type: item.type,
    options: { printable: item.printable ?? false, comments: item.comments ?? false },
    bookbytesUploadId: item.bookbytesUploadId,
    thumbnailUploadId: item.thumbnailUploadId,
    downloadURI: item.downloadURI ?? undefined,
  };
  const response = await apiRequest('/api/lmf/v14/update/book/wc', { method: 'POST', token, body });
  const result = await ownContentResult<{ id?: string }>(response, 'Saving it to your content');
  if (!result.id) throw new Error('Saving it to your content failed. Please try again.');
  return result.id;
}

/**
 * Changes an item of the library through the content endpoint: `cloudAction` "delete" with `cloudIds`
 * takes it out of those clouds. Fails with "Failed to submit content data" when the server refuses.
 */
export async function updateContentItem(token: string | null | undefined, bookId: string, item: Record<string, unknown>): Promise<void> {
  if (!token) throw new Error('Not Authorized');
  const response = await apiRequest('/api/lmf/v14/update/book/wc', { method: 'PUT', token, body: item, query: [['bookId', bookId]] });
  const answer = (await response.json().catch(() => undefined)) as { error?: string | null } | undefined;
  if (!response.ok || answer?.error) throw new Error('Failed to submit content data');
}

/**
 * Deletes an item of the user's own content: it leaves My Content and every cloud it is in. Fails with
 * "Failed to update book deleted status" when the server refuses.
 */
export async function deleteContentItem(token: string | null | undefined, bookId: string): Promise<void> {
  if (!token) throw new Error('Not Authorized');
  const response = await apiRequest('/api/lmf/v14/update/book/deleted', { method: 'PUT', token, query: [['bookId', bookId], ['deleted', true]] });
  const answer = (await response.json().catch(() => undefined)) as { error?: string | null } | undefined;
  if (!response.ok || answer?.error) throw new Error('Failed to update book deleted status');
}
