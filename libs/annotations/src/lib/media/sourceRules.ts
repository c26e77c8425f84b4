// Which of the user's own items the source chooser lists, in what order, and what it proposes as a
// chosen file's title.
import { checkURLForMediaType } from './mediaRules';

export type SourceKinds = 'media' | 'image' | 'any';
export const LIBRARY_LIMIT = 50;

/** The members of an item of the user's own content that the chooser reads. */
export interface MediaSourceItem {
  id: string;
  title?: string | null;
  authorName?: string | null;
  downloadURI?: string | null;
  created?: string | null;
  updated?: string | null;
}

export const THINGS: Record<SourceKinds, string> = { media: 'audio and video', image: 'images', any: 'images, video and audio' };

export const LINK_HINTS: Record<SourceKinds, string> = {
  any: 'An image, YouTube (Shorts too), Vimeo and other video sites, or a link to an audio or video file.',
  image: 'A link to an image (JPG, PNG, GIF, WebP).',
  media: 'YouTube (Shorts too), Vimeo and other video sites, or a link to an audio or video file.',
};

export const UPLOAD_PROMPTS: Record<SourceKinds, string> = {
  any: 'Choose an image, video or audio file',
  image: 'Choose an image (JPG, PNG, GIF, WebP)',
  media: 'Choose a video or audio file (MP4, WebM, MOV, MP3, WAV, M4A)',
};

const MEDIA_ACCEPT = '.mp4,.webm,.mov,.mp3,.wav,.m4a,video/mp4,video/webm,video/quicktime,audio/mpeg,audio/wav,audio/mp4,audio/x-m4a';
const IMAGE_ACCEPT = '.jpg,.jpeg,.png,.gif,.webp,image/jpeg,image/png,image/gif,image/webp';
export const ACCEPTS: Record<SourceKinds, string> = { media: MEDIA_ACCEPT, image: IMAGE_ACCEPT, any: `${MEDIA_ACCEPT},${IMAGE_ACCEPT}` };

export function fitsKinds(item: MediaSourceItem, kinds: SourceKinds): boolean {
  const type = checkURLForMediaType(item.downloadURI ?? '')?.type;
  const media = type === 'VIDEO' || type === 'AUDIO';
  const image = type === 'IMAGE';
  return kinds === 'media' ? media : kinds === 'image' ? image : media || image;
}

/** Uploaded here first, duplicates by id dropped (the first kept), then newest first. */
export function fittingItems(items: readonly MediaSourceItem[], uploaded: readonly MediaSourceItem[], kinds: SourceKinds): MediaSourceItem[] {
  const seen = new Set<string>();
  const unique = [...uploaded, ...items].filter((item) => !seen.has(item.id) && (seen.add(item.id), true));
  const when = (item: MediaSourceItem) => item.updated || item.created || '';
  return unique.filter((item) => fitsKinds(item, kinds)).sort((a, b) => (when(a) < when(b) ? 1 : when(a) > when(b) ? -1 : 0));
}

export function matchingItems(items: readonly MediaSourceItem[], search: string): MediaSourceItem[] {
  const wanted = search.trim().toLowerCase();
  return items.filter((item) => `${item.title ?? ''} ${item.authorName ?? ''}`.toLowerCase().includes(wanted));
}

/** "my_summer-trip.final.mov" → "my summer trip.final". */
export function titleFromFileName(name: string): string {
  return name.replace(/\.[^.]*$/, '').replace(/[_-]+/g, ' ').trim();
}
