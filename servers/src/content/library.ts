// Writes the sample files into the content folder and describes each one the way the content-resource
// records do (size, checksum), for the seed data.
import { createHash } from 'node:crypto';
import { mkdir, rename, writeFile } from 'node:fs/promises';
import { dirname, join } from 'node:path';
import { bookbytesPath, extensionOf, mimeTypeOf, samples, thumbnailPath, type Sample } from './catalogue';
import { generateCover, generateEpub, generatePdf, generateWav } from './generate';

export interface ContentFile {
  path: string;
  mimeType: string;
  fileName: string;
  fileExt: string;
  size: number;
  sha256: string;
}

export interface SampleFiles {
  sample: Sample;
  bookbytes: ContentFile;
  thumbnail: ContentFile;
}

async function bytesOf(sample: Sample): Promise<Uint8Array> {
  switch (sample.kind) {
    case 'pdf':
      return generatePdf(sample);
    case 'epub':
      return generateEpub(sample);
    case 'audio':
      return generateWav(sample);
  }
}

async function write(root: string, path: string, bytes: Uint8Array, mimeType: string, fileExt: string, fileName: string) {
  const target = join(root, path);
  await mkdir(dirname(target), { recursive: true });
  // Written beside and renamed, so a reader never sees half a file.
  const partial = `${target}.${process.pid}.partial`;
  await writeFile(partial, bytes);
  await rename(partial, target);
  const sha256 = createHash('sha256').update(bytes).digest('hex');
  return { path, mimeType, fileName, fileExt, size: bytes.length, sha256 };
}

export async function writeSampleLibrary(root: string): Promise<SampleFiles[]> {
  return Promise.all(
    samples.map(async (sample) => ({
      sample,
      bookbytes: await write(root, bookbytesPath(sample), await bytesOf(sample), mimeTypeOf[sample.kind], extensionOf[sample.kind], sample.fileName),
      thumbnail: await write(root, thumbnailPath(sample), generateCover(sample), 'image/png', 'png', sample.fileName),
    })),
  );
}
