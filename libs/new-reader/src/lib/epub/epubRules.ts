// The EPUB viewer's decisions as pure rules: taps and swipes, the contents list, where a book opens,
// and how a bookmark is labelled.
import type { TOCItem } from '@lumenleaf/data';
import { openingPlace } from '../document/openingPlace';
import type { CfiCompare } from './epubPages';

export type PageTurn = 'next' | 'prev';

export interface Tap {
  /** The tap's horizontal position in the frame's document. */
  x: number;
  frameWidth: number;
  viewerWidth: number;
  isFirstFrame: boolean;
  isLastFrame: boolean;
}

/** A tap near an edge turns the page (back only in the first frame, on only in the last); any other tap toggles the bars. */
export function tapAction({ x, frameWidth, viewerWidth, isFirstFrame, isLastFrame }: Tap): PageTurn | 'toggle' {
  const width = Math.min(frameWidth, viewerWidth);
  if (width <= 0) return 'toggle';
  const zone = Math.max(0.13 * width, 30);
  const onScreen = ((x % width) + width) % width;
  if (onScreen < zone && isFirstFrame) return 'prev';
  if (onScreen > width - zone && isLastFrame) return 'next';
  return 'toggle';
}

export const SWIPE_DISTANCE_PX = 90;

/** A touch that ends at least 90 px to the side of where it started: leftwards turns on, rightwards back. */
export function swipeAction(startX: number, endX: number): PageTurn | undefined {
  const moved = endX - startX;
  if (moved <= -SWIPE_DISTANCE_PX) return 'next';
  if (moved >= SWIPE_DISTANCE_PX) return 'prev';
  return undefined;
}

export interface NavigationEntry {
  label: string;
  href: string;
  subitems?: NavigationEntry[];
}

/** Contents entries of the reading order only: an entry whose section is not linear goes with its children. */
export function epubContents(entries: readonly NavigationEntry[], isLinear: (href: string) => boolean): TOCItem[] {
  return entries
    .filter((entry) => isLinear(entry.href))
    .map((entry) => ({
      title: entry.label.trim(),
      dest: entry.href,
      newWindow: false,
      items: epubContents(entry.subitems ?? [], isLinear),
    }));
}

export type EpubTarget = { cfi: string } | { pageIndex: number };

/** A place as the engine can show it: a CFI as it stands, a number n as the start of page n. */
export function epubTargetOf(place: string | number | null | undefined): EpubTarget | undefined {
  if (place === null || place === undefined) return undefined;
  const text = String(place);
  if (text.includes('epubcfi(')) return { cfi: text };
  if (/^\d+$/.test(text)) return { pageIndex: Math.max(0, Number(text) - 1) };
  return undefined;
}

/** Where the book opens: the link's place, else the saved CFI, else nowhere in particular (its start). */
export function initialEpubTarget(linkPlace: string | null | undefined, savedLocation: string | null | undefined): EpubTarget | undefined {
  return epubTargetOf(openingPlace('EPUB', linkPlace, savedLocation));
}

/**
 * A bookmark's label: for a CFI, the number of page starts strictly before it (the page from 1 for a
 * place inside a page, one less for a place exactly at a page start); any other location as it is.
 */
export function getPageLabelByString(location: string, starts: readonly string[], compare: CfiCompare): string {
  if (!location.includes('epubcfi(')) return location;
  let low = 0;
  let high = starts.length;
  while (low < high) {
    const middle = (low + high) >>> 1;
    if (compare(starts[middle]!, location) < 0) low = middle + 1;
    else high = middle;
  }
  return String(low);
}
