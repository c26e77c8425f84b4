// The rules of the margin markers and the page strips: what names a highlight or an item on a page, the
// initials on a classmate's marker, a highlight's outline line by line, and where the markers sit down
// the page's edge so that neighbours never overlap.

/** The annotation types that count as items on a page, in this order. */
export const ITEM_TYPES = ['Path', 'Rectangle', 'Circle', 'OverlayText', 'Image', 'Media', 'HTML'] as const;

/** An item's rectangle is in PDF points drawn at 96 dpi; a highlight's rectangles are CSS px already. */
export const ITEM_UNITS = 96 / 72;

/** A marker's distance below the one above it, and the first marker's least top (clear of the corner button). */
export const PIP_STEP = 26;
export const FIRST_PIP_TOP = 12;

interface Labelled {
  type?: string | null;
  data?: unknown;
}

const dataOf = (annotation: Labelled) => (annotation.data ?? {}) as { text?: unknown; url?: unknown };

/** A text box's text as words: tags and non-breaking spaces as spaces, runs of white space as one. */
function plainText(html: unknown): string {
  return typeof html === 'string'
    ? html
        .replace(/<[^>]*>/g, ' ')
        .replace(/&nbsp;/g, ' ')
        .replace(/\s+/g, ' ')
        .trim()
    : '';
}

const AUDIO_EXTENSIONS = ['.wav', '.mp3', '.m4a'];

function isAudioUrl(url: unknown): boolean {
  if (typeof url !== 'string') return false;
  const path = url.split(/[?#]/)[0]!.toLowerCase();
  return AUDIO_EXTENSIONS.some((extension) => path.endsWith(extension));
}

/** What names a highlight or item in a row, a marker or the notebook. */
export function itemLabel(annotation: Labelled): string {
  switch (annotation.type ?? undefined) {
    case undefined:
    case 'Text':
      return 'Highlight';
    case 'Path':
      return 'Drawing';
    case 'OverlayText':
      return plainText(dataOf(annotation).text) || 'Text box';
    case 'Rectangle':
    case 'Circle':
      return 'Area highlight';
    case 'Image':
      return 'Image';
    case 'Media':
      return isAudioUrl(dataOf(annotation).url) ? 'Audio' : 'Video';
    case 'HTML':
      return 'Rich note';
    default:
      return 'Annotation';
  }
}

/** What the author did, after their name. */
export function itemVerb(annotation: Labelled): string {
  switch (annotation.type) {
    case 'Path':
      return 'drew this';
    case 'OverlayText':
      return 'wrote this';
    case 'Rectangle':
    case 'Circle':
      return 'highlighted this';
    default:
      return 'added this';
  }
}

/** The first letters of the first and last names, upper case; "?" for nobody known. */
export function initialsOf(person: { firstName?: string | null; lastName?: string | null } | null | undefined): string {
  const initial = (name: string | null | undefined) => (name ?? '').trim().charAt(0).toUpperCase();
  const initials = initial(person?.firstName) + initial(person?.lastName);
  return initials || '?';
}

export interface Box {
  left: number;
  top: number;
  width: number;
  height: number;
}

type RectLike = { left?: number; top?: number; x?: number; y?: number; width?: number; height?: number };

/** One outline box per line of a highlight: boxes whose centres lie within half the smaller height join a line. */
export function highlightLines(rects: readonly RectLike[] | null | undefined): Box[] {
  const boxes = (rects ?? [])
    .map((rect) => ({ left: rect.left ?? rect.x ?? 0, top: rect.top ?? rect.y ?? 0, width: rect.width ?? 0, height: rect.height ?? 0 }))
    .filter((box) => box.width > 0 && box.height > 0)
    .sort((a, b) => a.top - b.top || a.left - b.left);
  const lines: Box[] = [];
  const centre = (box: Box) => box.top + box.height / 2;
  for (const box of boxes) {
    const line = lines.find((candidate) => Math.abs(centre(candidate) - centre(box)) < Math.min(candidate.height, box.height) / 2);
    if (!line) {
      lines.push({ ...box });
      continue;
    }
    const right = Math.max(line.left + line.width, box.left + box.width);
    const bottom = Math.max(line.top + line.height, box.top + box.height);
    line.left = Math.min(line.left, box.left);
    line.top = Math.min(line.top, box.top);
    line.width = right - line.left;
    line.height = bottom - line.top;
  }
  return lines;
}

/** The markers' tops on screen, in the order of their `top`s: each level with its thread, never closer than a step. */
export function pipTops(tops: readonly number[], scale: number): number[] {
  let previous = FIRST_PIP_TOP - PIP_STEP;
  return tops.map((top) => (previous = Math.max(top * scale, previous + PIP_STEP)));
}
