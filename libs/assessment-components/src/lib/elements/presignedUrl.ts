// Where an uploaded file can be fetched: its document's time-limited address, else the id itself when it
// already is a web address (older content stored addresses in place of ids).
import type { UploadDoc } from '../model';

const WEB_ADDRESS = /^https?:\/\//i;
const IMAGE_DATA = /^data:image\//i;

export function presignedUrlFor(uploadId: string, uploadDocs?: readonly UploadDoc[] | null, kind: 'file' | 'image' = 'file'): string | undefined {
  const address = uploadDocs?.find((doc) => doc.id === uploadId)?.presignedURL;
  if (address) return address;
  // Anything else would reach a link or an image as it stands: a script address, or one of the page's own.
  if (WEB_ADDRESS.test(uploadId) || (kind === 'image' && IMAGE_DATA.test(uploadId))) return uploadId;
  return undefined;
}
