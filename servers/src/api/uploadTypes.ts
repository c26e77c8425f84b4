// The kinds of file the own-content upload keeps: each MIME type with its extensions, and the signature
// its bytes must carry, so bytes that are not what they claim (a page of HTML sent as a "PDF") are
// refused. The uploads are served back on the API's origin under the type their bytes show, never the
// claimed one, so even a row kept before these checks cannot be served as a page of the API.

export type ResourceType = 'Bookbytes' | 'Thumbnail';

interface UploadType {
  mimeType: string;
  extensions: string[];
  /** What the refusal calls it: "The file is not {name}". */
  name: string;
  matches(bytes: Uint8Array): boolean;
}

const ascii = (bytes: Uint8Array, at: number, text: string) => {
  if (bytes.length < at + text.length) return false;
  for (let i = 0; i < text.length; i++) if (bytes[at + i] !== text.charCodeAt(i)) return false;
  return true;
};
const startsWith = (bytes: Uint8Array, signature: number[]) => bytes.length >= signature.length && signature.every((byte, i) => bytes[i] === byte);
const u16 = (bytes: Uint8Array, at: number) => bytes[at]! | (bytes[at + 1]! << 8);
const u32 = (bytes: Uint8Array, at: number) => (u16(bytes, at) | (u16(bytes, at + 2) << 16)) >>> 0;
const text = (bytes: Uint8Array, at: number, length: number) => Buffer.from(bytes.buffer, bytes.byteOffset + at, length).toString('latin1');

const ZIP_LOCAL = [0x50, 0x4b, 0x03, 0x04];

/** An EPUB: a zip whose first entry is `mimetype`, stored, reading "application/epub+zip". */
function isEpub(bytes: Uint8Array): boolean {
  if (!startsWith(bytes, ZIP_LOCAL) || bytes.length < 30) return false;
  const nameLength = u16(bytes, 26);
  const extraLength = u16(bytes, 28);
  if (bytes.length < 30 + nameLength) return false;
  if (text(bytes, 30, nameLength) !== 'mimetype') return false;
  return ascii(bytes, 30 + nameLength + extraLength, 'application/epub+zip');
}

/** The entry names of a zip, from its central directory; none when it is not a whole zip. */
export function zipEntryNames(bytes: Uint8Array): string[] {
  if (!startsWith(bytes, ZIP_LOCAL)) return [];
  // The end record is the last 22 bytes, or fewer than 64 KiB earlier when the zip carries a comment.
  const lowest = Math.max(0, bytes.length - 22 - 0xffff);
  for (let end = bytes.length - 22; end >= lowest; end--) {
    if (!(bytes[end] === 0x50 && bytes[end + 1] === 0x4b && bytes[end + 2] === 0x05 && bytes[end + 3] === 0x06)) continue;
    const count = u16(bytes, end + 10);
    let at = u32(bytes, end + 16);
    const names: string[] = [];
    for (let i = 0; i < count; i++) {
      if (at + 46 > bytes.length || u32(bytes, at) !== 0x02014b50) return [];
      const nameLength = u16(bytes, at + 28);
      if (at + 46 + nameLength > bytes.length) return [];
      names.push(text(bytes, at + 46, nameLength));
      at += 46 + nameLength + u16(bytes, at + 30) + u16(bytes, at + 32);
    }
    return names;
  }
  return [];
}

const officeZip = (folder: string) => (bytes: Uint8Array) => zipEntryNames(bytes).some((name) => name.startsWith(folder));
/** An ISO media file: a box of type `ftyp` first. */
const isoMedia = (bytes: Uint8Array) => ascii(bytes, 4, 'ftyp');
const isWebp = (bytes: Uint8Array) => ascii(bytes, 0, 'RIFF') && ascii(bytes, 8, 'WEBP');
const isPng = (bytes: Uint8Array) => startsWith(bytes, [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
const isJpeg = (bytes: Uint8Array) => startsWith(bytes, [0xff, 0xd8, 0xff]);
const isGif = (bytes: Uint8Array) => ascii(bytes, 0, 'GIF87a') || ascii(bytes, 0, 'GIF89a');
// A tag first, or straight into the first frame's sync bits.
const isMp3 = (bytes: Uint8Array) => ascii(bytes, 0, 'ID3') || (bytes.length >= 2 && bytes[0] === 0xff && (bytes[1]! & 0xe0) === 0xe0);
const isWav = (bytes: Uint8Array) => ascii(bytes, 0, 'RIFF') && ascii(bytes, 8, 'WAVE');
const isWebm = (bytes: Uint8Array) => startsWith(bytes, [0x1a, 0x45, 0xdf, 0xa3]);

const TYPES: Record<ResourceType, UploadType[]> = {
  Bookbytes: [
    { mimeType: 'application/pdf', extensions: ['pdf'], name: 'a PDF', matches: (bytes) => ascii(bytes, 0, '%PDF-') },
    { mimeType: 'application/epub+zip', extensions: ['epub'], name: 'an EPUB', matches: isEpub },
    {
      mimeType: 'application/vnd.openxmlformats-officedocument.wordprocessingml.document',
      extensions: ['docx'],
      name: 'a Word document',
      matches: officeZip('word/'),
    },
    {
      mimeType: 'application/vnd.openxmlformats-officedocument.presentationml.presentation',
      extensions: ['pptx'],
      name: 'a PowerPoint presentation',
      matches: officeZip('ppt/'),
    },
    {
      mimeType: 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet',
      extensions: ['xlsx'],
      name: 'an Excel workbook',
      matches: officeZip('xl/'),
    },
    {
      mimeType: 'audio/mpeg',
      extensions: ['mp3'],
      name: 'an MP3 file',
      matches: isMp3,
    },
    { mimeType: 'audio/wav', extensions: ['wav'], name: 'a WAV file', matches: isWav },
    { mimeType: 'audio/x-m4a', extensions: ['m4a'], name: 'an M4A file', matches: isoMedia },
    { mimeType: 'audio/mp4', extensions: ['m4a'], name: 'an M4A file', matches: isoMedia },
    { mimeType: 'video/mp4', extensions: ['mp4'], name: 'an MP4 video', matches: isoMedia },
    { mimeType: 'video/quicktime', extensions: ['mov'], name: 'a QuickTime video', matches: isoMedia },
    { mimeType: 'video/webm', extensions: ['webm'], name: 'a WebM video', matches: isWebm },
    ...images(['jpg', 'jpeg']),
    { mimeType: 'image/webp', extensions: ['webp'], name: 'a WebP image', matches: isWebp },
  ],
  Thumbnail: images(['jpg']),
};

function images(jpegExtensions: string[]): UploadType[] {
  return [
    { mimeType: 'image/jpeg', extensions: jpegExtensions, name: 'a JPEG image', matches: isJpeg },
    { mimeType: 'image/png', extensions: ['png'], name: 'a PNG image', matches: isPng },
    { mimeType: 'image/gif', extensions: ['gif'], name: 'a GIF image', matches: isGif },
  ];
}

/** The type an upload claims, when its MIME type and extension are a pair the upload takes. */
export function uploadTypeOf(resourceType: ResourceType, mimeType: string, fileExtension: string): UploadType | undefined {
  const extension = fileExtension.replace(/^\./, '').toLowerCase();
  return TYPES[resourceType].find((type) => type.mimeType === mimeType && type.extensions.includes(extension));
}

/** Why the claim or the bytes are refused; none when the bytes are of the claimed type. */
export function uploadRefusal(resourceType: ResourceType, mimeType: string, fileExtension: string, bytes: Uint8Array): string | undefined {
  const type = uploadTypeOf(resourceType, mimeType, fileExtension);
  if (!type) {
    if (resourceType === 'Thumbnail') return `File extension ${fileExtension} is not allowed. Allowed extensions are: jpg, png, gif`;
    return `${mimeType} with the extension ${fileExtension} is not a type the upload takes`;
  }
  return type.matches(bytes) ? undefined : `The file is not ${type.name}`;
}

const OFFICE_TYPES = new Set([
  'application/vnd.openxmlformats-officedocument.wordprocessingml.document',
  'application/vnd.openxmlformats-officedocument.presentationml.presentation',
  'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet',
]);

/** An ISO media file's kind by its major brand: QuickTime, M4A audio, else MP4 video. */
function isoMediaType(bytes: Uint8Array): string {
  const brand = bytes.length >= 12 ? text(bytes, 8, 4) : '';
  if (brand === 'qt  ') return 'video/quicktime';
  if (brand === 'M4A ' || brand === 'M4B ') return 'audio/mp4';
  return 'video/mp4';
}

/**
 * The type a kept upload is served as: what its bytes show. A zip claimed as an office document keeps
 * that type (its parts are not worth unpacking here); anything unknown is plain bytes.
 */
export function servedTypeOf(bytes: Uint8Array, claimedType: string): string {
  if (ascii(bytes, 0, '%PDF-')) return 'application/pdf';
  if (isEpub(bytes)) return 'application/epub+zip';
  if (startsWith(bytes, ZIP_LOCAL)) return OFFICE_TYPES.has(claimedType) ? claimedType : 'application/octet-stream';
  if (isPng(bytes)) return 'image/png';
  if (isJpeg(bytes)) return 'image/jpeg';
  if (isGif(bytes)) return 'image/gif';
  if (isWebp(bytes)) return 'image/webp';
  if (isWav(bytes)) return 'audio/wav';
  if (isoMedia(bytes)) return isoMediaType(bytes);
  if (isWebm(bytes)) return 'video/webm';
  if (isMp3(bytes)) return 'audio/mpeg';
  return 'application/octet-stream';
}
