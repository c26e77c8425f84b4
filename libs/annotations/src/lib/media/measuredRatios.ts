// The frame ratio of each clip: fixed for YouTube, measured from the file once its player knows it. One
// table for the whole page, never emptied, so a clip keeps its shape when its page is drawn again.
import { useSyncExternalStore } from 'react';
import { extractYouTubeId, isAudioUrl, isYouTubeShort, SHORTS_RATIO, VIDEO_RATIO } from './mediaRules';

const measured = new Map<string, number>();
const listeners = new Set<() => void>();
let version = 0;

export function setMeasuredRatio(address: string | null | undefined, ratio: number): void {
  if (!address || !Number.isFinite(ratio) || ratio <= 0) return;
  const known = measured.get(address);
  if (known !== undefined && Math.abs(known - ratio) < 0.001) return;
  measured.set(address, ratio);
  version++;
  for (const listener of listeners) listener();
}

export function measuredRatioOf(address: string): number | undefined {
  return measured.get(address);
}

interface MediaRatioData {
  url?: string;
  variant?: string;
}

/** The width ÷ height a clip's frame keeps, or nothing where it is free (audio, a play button). */
export function mediaRatioOf(data: MediaRatioData | null | undefined): number | undefined {
  if (!data || data.variant === 'Icon' || isAudioUrl(data.url)) return undefined;
  const url = data.url ?? '';
  if (isYouTubeShort(url)) return SHORTS_RATIO;
  if (extractYouTubeId(url)) return VIDEO_RATIO;
  return measured.get(url) ?? VIDEO_RATIO;
}

function subscribe(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

/** `mediaRatioOf`, read again whenever a ratio is measured. */
export function useMediaRatio(data: MediaRatioData | null | undefined): number | undefined {
  useSyncExternalStore(subscribe, () => version);
  return mediaRatioOf(data);
}
