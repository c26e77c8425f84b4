// Where an added image or clip goes on its page, the frame a clip takes when it switches between the page
// and an icon, and which files an upload takes. Sizes are in annotation units.
import { brandName } from '@lumenleaf/common';
import type { AnnotationRect, ImageAnnotation, MediaAnnotation, MediaVariant } from '@lumenleaf/data';
import type { PageSize } from './textBoxRules';

export const RESOURCE_SIZE = { Image: { width: 240, height: 180 }, Media: { width: 320, height: 180 } } as const;
/** A player bar. */
export const AUDIO_SIZE = { width: 300, height: 54 } as const;
export const ICON_SIZE = 40;
/** A clip shown as an icon sits this far from the page's right edge. */
export const ICON_MARGIN = 14;
const CLIP_SIDE = 320;
/** A placed item takes at most this share of the page's width and height. */
const PAGE_SHARE = 0.8;

export const MAX_IMAGE_BYTES = 25 * 1024 * 1024;
/** The shell hands an upload's whole body to the native side in memory, so larger clips go through a browser. */
export const MAX_NATIVE_MEDIA_BYTES = 150 * 1024 * 1024;

export const MEDIA_FILE_TYPES: Readonly<Record<string, string>> = {
  mp4: 'video/mp4',
  webm: 'video/webm',
  mov: 'video/quicktime',
  mp3: 'audio/mpeg',
  wav: 'audio/wav',
  m4a: 'audio/mp4',
  jpg: 'image/jpeg',
  jpeg: 'image/jpeg',
  png: 'image/png',
  gif: 'image/gif',
  webp: 'image/webp',
};

const round = (value: number) => Math.round(value * 100) / 100;
const isAudioAddress = (url: string | null | undefined) => /\.(wav|mp3|m4a)$/i.test(url ?? '');

interface Size {
  width: number;
  height: number;
}

/** A clip of a known ratio: 320 along its longer side, so a Short stands upright. */
const clipSize = (ratio: number): Size => (ratio >= 1 ? { width: CLIP_SIDE, height: CLIP_SIDE / ratio } : { width: CLIP_SIDE * ratio, height: CLIP_SIDE });

type Resource = Pick<ImageAnnotation | MediaAnnotation, 'type' | 'data'> | { type: string; data: { rect?: AnnotationRect; url?: string; variant?: string } };

/** The frame a new image or clip gets on a page of this size. */
export function placeResource(record: Resource, page: PageSize, ratio?: number | null): AnnotationRect {
  const data = record.data as { rect?: AnnotationRect; url?: string; variant?: string };
  const icon = record.type === 'Media' && data.variant === 'Icon';
  let size: Size = record.type === 'Media' ? RESOURCE_SIZE.Media : RESOURCE_SIZE.Image;
  if (record.type === 'Media') {
    if (icon) size = { width: ICON_SIZE, height: ICON_SIZE };
    else if (ratio) size = clipSize(ratio);
    else if (isAudioAddress(data.url)) size = AUDIO_SIZE;
  }
  const own = data.rect;
  if (own && own.width > 0 && own.height > 0 && !icon) size = { width: own.width, height: own.height };
  const shrink = Math.min(1, (PAGE_SHARE * page.width) / size.width, (PAGE_SHARE * page.height) / size.height);
  const width = size.width * shrink;
  const height = size.height * shrink;
  const x = icon ? page.width - width - ICON_MARGIN : (page.width - width) / 2;
  const y = (page.height - height) / 2;
  return { x: round(x), y: round(y), width: round(width), height: round(height) };
}

/** The frame a clip takes when switched between the page and an icon, about the old frame's centre. */
export function rectForVariant(rect: AnnotationRect, variant: MediaVariant, ratio = 16 / 9, audio = false): AnnotationRect {
  const size: Size = variant === 'Icon' ? { width: ICON_SIZE, height: ICON_SIZE } : audio ? AUDIO_SIZE : clipSize(ratio);
  const centreX = rect.x + rect.width / 2;
  const centreY = rect.y + rect.height / 2;
  return {
    x: round(Math.max(0, centreX - size.width / 2)),
    y: round(Math.max(0, centreY - size.height / 2)),
    width: round(size.width),
    height: round(size.height),
  };
}

export interface MediaFileType {
  mimeType: string;
  extension: string;
}

/** The type an upload is sent as, from its name's extension; nothing for a kind the upload does not take. */
export function mediaFileType(file: { name: string }): MediaFileType | undefined {
  const dot = file.name.lastIndexOf('.');
  if (dot < 0) return undefined;
  const extension = file.name.slice(dot + 1).toLowerCase();
  const mimeType = MEDIA_FILE_TYPES[extension];
  return mimeType ? { mimeType, extension } : undefined;
}

const megabytes = (bytes: number) => Math.round(bytes / 1024 / 1024);

/**
 * Why a file cannot be uploaded, before anything is sent; nothing when it can. Outside the shell clips
 * are not held to the shell's limit: the server's own limit answers.
 */
export function uploadProblem(file: { name: string; size: number }, insideShell: boolean, brand: string = brandName()): string | undefined {
  const type = mediaFileType(file);
  if (!type) return 'Choose an image (JPG, PNG, GIF, WebP), video (MP4, WebM, MOV) or audio (MP3, WAV, M4A) file.';
  if (type.mimeType.startsWith('image/')) {
    if (file.size > MAX_IMAGE_BYTES) return `This file is too big to upload: images can be up to ${megabytes(MAX_IMAGE_BYTES)} MB.`;
    return undefined;
  }
  if (insideShell && file.size > MAX_NATIVE_MEDIA_BYTES) {
    return `This file is too big to upload: video and audio can be up to ${megabytes(MAX_NATIVE_MEDIA_BYTES)} MB in the app (use ${brand} in a web browser for bigger files).`;
  }
  return undefined;
}
