// What a clip's address is and whether it plays. Only three kinds play, none of which runs a site's
// script in the page: files the page's own media element can play, YouTube ids (through the web
// application's embed page) and Vimeo videos (in a plain frame on Vimeo's player host).
import { parse } from 'tldts';
import FilePlayer from 'react-player/file';

export type MediaKindType = 'IMAGE' | 'PDF' | 'VIDEO' | 'AUDIO' | 'EXTERNAL';
export interface MediaKind {
  type: MediaKindType;
  format: string;
}

export const VIDEO_RATIO = 16 / 9;
export const SHORTS_RATIO = 9 / 16;
export const AUDIO_BAR_HEIGHT = 54;

const ENDINGS: readonly [RegExp, MediaKindType][] = [
  [/\.(jpg|jpeg|png|gif|webp)$/i, 'IMAGE'],
  [/\.(pdf)$/i, 'PDF'],
  [/\.(mp4|webm|avi|mov|flv|wmv)$/i, 'VIDEO'],
  [/\.(wav|mp3|m4a)$/i, 'AUDIO'],
];

function hostOf(address: string): string {
  const parts = address.split('/');
  const host = address.includes('//') ? (parts[2] ?? '') : (parts[0] ?? '');
  return host.split(/[?#]/)[0]!.replace(/:\d*$/, '');
}

export function checkURLForMediaType(address: string | null | undefined): MediaKind | undefined {
  if (!address) return undefined;
  const path = address.split(/[?#]/)[0]!;
  for (const [ending, type] of ENDINGS) {
    const match = ending.exec(path);
    if (match) return { type, format: match[1]!.toUpperCase() };
  }
  const label = (parse(hostOf(address)).domainWithoutSuffix ?? '').toLowerCase();
  if (label === 'youtube' || label === 'youtu') return { type: 'VIDEO', format: 'YouTube Video' };
  if (label === 'vimeo') return { type: 'VIDEO', format: 'Vimeo Video' };
  return { type: 'EXTERNAL', format: 'External Resource' };
}

const YOUTUBE_ID = /(?:youtube\.com\/(?:watch\?(?:[^#\s]*&)?v=|embed\/|v\/|shorts\/)|youtu\.be\/)([\w-]{11})/;
const YOUTUBE_SHORT = /youtube\.com\/shorts\/[\w-]{11}/;
const VIMEO_VIDEO = /^https:\/\/(?:www\.|player\.)?vimeo\.com\/(?:video\/)?(\d+)(?:[/?#]|$)/i;

export function extractYouTubeId(address: string | null | undefined): string | undefined {
  return YOUTUBE_ID.exec(address ?? '')?.[1];
}

export function isYouTubeShort(address: string | null | undefined): boolean {
  return YOUTUBE_SHORT.test(address ?? '');
}

/** The number of a Vimeo video on Vimeo's own hosts over https, or nothing. */
export function extractVimeoId(address: string | null | undefined): string | undefined {
  return VIMEO_VIDEO.exec((address ?? '').trim())?.[1];
}

// Streams need a script from elsewhere (hls.js, dash.js, flv.js) that the file player fetches itself.
const NEEDS_OUTSIDE_SCRIPT = /\.(m3u8|mpd|flv)($|\?)/i;

/** Whether the page's media element plays this address without a script of the site. */
export function isPlayableFile(address: string): boolean {
  return FilePlayer.canPlay(address) && !NEEDS_OUTSIDE_SCRIPT.test(address);
}

export function canPlayMedia(address: string | null | undefined): boolean {
  const trimmed = (address ?? '').trim();
  if (!/^https?:\/\//i.test(trimmed)) return false;
  return isPlayableFile(trimmed) || extractYouTubeId(trimmed) !== undefined || extractVimeoId(trimmed) !== undefined;
}

export function isAudioUrl(address: string | null | undefined): boolean {
  return /\.(wav|mp3|m4a)$/i.test(address ?? '');
}
