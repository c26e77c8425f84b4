// The icons inside the clouds list, drawn as bitmaps in the theme's colours. Without compositing,
// WebKit strokes every inline SVG again on each scroll frame, and a list holds hundreds of them; a
// bitmap is decoded once and then only copied. The pictures are made from the icon kit when this
// module loads, before any screen renders; the page hands the theme's colours down once it is laid out.
import { cn } from '@lumenleaf/design-system';
import {
  ChevronDown,
  ChevronLeft,
  ChevronRight,
  ClipboardList,
  Cloud,
  CloudDownload,
  GripVertical,
  HardDrive,
  Lock,
  MoreHorizontal,
  PenLine,
  type LucideIcon,
} from 'lucide-react';
import { createContext, createElement, useContext, useLayoutEffect, useState, type RefObject } from 'react';
import { flushSync } from 'react-dom';
import { createRoot } from 'react-dom/client';

const ICONS = {
  chevronDown: ChevronDown,
  chevronLeft: ChevronLeft,
  chevronRight: ChevronRight,
  clipboard: ClipboardList,
  cloud: Cloud,
  cloudDownload: CloudDownload,
  grip: GripVertical,
  hardDrive: HardDrive,
  lock: Lock,
  more: MoreHorizontal,
  pen: PenLine,
} satisfies Record<string, LucideIcon>;

export type ListIconName = keyof typeof ICONS;

/** The theme's colours an icon can take; `inverse` stands on the grey veils. */
export interface ListIconColours {
  foreground: string;
  muted: string;
  primary: string;
  inverse: string;
}
export type ListIconTone = keyof ListIconColours;

// The light theme's, until the page has read its own.
const LIGHT: ListIconColours = {
  foreground: 'hsl(222.2 47.4% 11.2%)',
  muted: 'hsl(226.5 17.86% 43.92%)',
  primary: 'hsl(209 100% 33%)',
  inverse: '#ffffff',
};

const COLOUR_SLOT = '#010203';

function markupOf(icon: LucideIcon): string {
  const host = document.createElement('div');
  const root = createRoot(host);
  flushSync(() => root.render(createElement(icon, { color: COLOUR_SLOT })));
  const markup = host.innerHTML;
  root.unmount();
  return markup;
}

const markups = Object.fromEntries(Object.entries(ICONS).map(([name, icon]) => [name, markupOf(icon)])) as Record<ListIconName, string>;
// Each icon in each colour as a picture: its drawing at once, and a bitmap of it as soon as one is
// made, since an engine may draw a vector picture afresh on each paint while a bitmap is only copied.
const pictures = new Map<string, string>();
const BITMAP_PX = 48;

async function bitmapOf(vector: string): Promise<string | undefined> {
  const image = new Image();
  image.src = vector;
  await image.decode();
  const canvas = document.createElement('canvas');
  canvas.width = BITMAP_PX;
  canvas.height = BITMAP_PX;
  const context = canvas.getContext('2d');
  if (!context) return undefined;
  context.drawImage(image, 0, 0, BITMAP_PX, BITMAP_PX);
  return canvas.toDataURL('image/png');
}

function pictureOf(name: ListIconName, colour: string): string {
  const key = `${name} ${colour}`;
  const known = pictures.get(key);
  if (known) return known;
  const vector = `data:image/svg+xml;charset=utf-8,${encodeURIComponent(markups[name].replaceAll(COLOUR_SLOT, colour))}`;
  pictures.set(key, vector);
  // Where pictures cannot be decoded or drawn (tests), the drawing stays.
  bitmapOf(vector).then(
    (bitmap) => bitmap && pictures.set(key, bitmap),
    () => undefined,
  );
  return vector;
}

const ColoursContext = createContext<ListIconColours>(LIGHT);
export const ListIconColoursProvider = ColoursContext.Provider;

/** The theme's colours as the element `root` sees them (a brand or the dark theme may change them). */
export function useListIconColours(root: RefObject<HTMLElement | null>): ListIconColours {
  const [colours, setColours] = useState(LIGHT);
  useLayoutEffect(() => {
    if (!root.current) return;
    const style = getComputedStyle(root.current);
    const token = (name: string, fallback: string) => {
      const value = style.getPropertyValue(name).trim();
      return value ? `hsl(${value})` : fallback;
    };
    const read = { foreground: token('--foreground', LIGHT.foreground), muted: token('--muted-foreground', LIGHT.muted), primary: token('--primary', LIGHT.primary), inverse: LIGHT.inverse };
    setColours((now) => (JSON.stringify(now) === JSON.stringify(read) ? now : read));
  }, [root]);
  return colours;
}

/** `colour`, when given, stands for the tone: an ink of its own, as an assessment tile's tint has. */
export function ListIcon({ name, tone = 'foreground', colour, className }: { name: ListIconName; tone?: ListIconTone; colour?: string; className?: string }) {
  const colours = useContext(ColoursContext);
  return <img alt="" aria-hidden draggable={false} src={pictureOf(name, colour ?? colours[tone])} className={cn('lmf-inline-block lmf-shrink-0', className)} />;
}
