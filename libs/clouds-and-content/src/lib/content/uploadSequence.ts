// Submitting the upload wizard: the content's bytes, then the thumbnail, then the item, each waiting for
// the one before; the first failure stops the rest (uploads already made stay on the server).
import { saveOwnContent, uploadFile } from '@lumenleaf/state';
import { contentTypeOf } from './contentTypes';
import { contentUploadOf, thumbnailUploadOf, type UploadValues } from './uploadRules';

/** Gives the new item's id. */
export async function submitUpload(token: string | null | undefined, values: UploadValues): Promise<string> {
  if (!token) throw new Error('Not Authorized');
  const config = contentTypeOf(values.content.type);
  if (!config) throw new Error('Invalid content type');
  const url = values.content.url.trim();
  let bookbytesUploadId: string | undefined;
  if (!url) {
    const { mimeType, fileExtension } = contentUploadOf(values.content);
    bookbytesUploadId = await uploadFile(token, values.content.file!, { mimeType, fileExtension, resourceType: 'Bookbytes' });
  }
  const thumbnail = thumbnailUploadOf(values.thumbnail);
  const thumbnailUploadId = await uploadFile(token, new Blob([thumbnail.bytes as BlobPart], { type: thumbnail.mimeType }), {
    mimeType: thumbnail.mimeType,
    fileExtension: thumbnail.extension,
    resourceType: 'Thumbnail',
    fileName: `thumbnail.${thumbnail.extension}`,
  });
  return saveOwnContent(token, {
    cloudIds: values.clouds,
    title: values.title,
    description: values.description.trim() || undefined,
    type: config.itemType,
    printable: values.printable,
    comments: values.comments,
    bookbytesUploadId,
    thumbnailUploadId,
    downloadURI: url || undefined,
  });
}
