// What the palette reads of a selected item's style, and how a palette change applies to it.
import type { Annotation, PathAnnotation } from '@lumenleaf/data';
import { AREA_COLOURS, type AreaShape, type AreaStyle } from './drawingSession';
import { absoluteStrokes, pathDataFromStrokes } from './strokeGeometry';

export type StyleKind = 'pen' | 'text' | 'area' | 'none';
type AreaColour = (typeof AREA_COLOURS)[number];

export type Restyle =
  | { colour: string }
  | { width: number }
  | { areaColour: string; areaStyle?: AreaStyle }
  | { areaShape: AreaShape };

export function styleKind(item: Pick<Annotation, 'type'>): StyleKind {
  switch (item.type) {
    case 'Path':
      return 'pen';
    case 'OverlayText':
      return 'text';
    case 'Rectangle':
    case 'Circle':
      return 'area';
    default:
      return 'none';
  }
}

const NAMES: Record<string, string> = { Path: 'Drawing', OverlayText: 'Text box', Rectangle: 'Highlight', Circle: 'Highlight', Image: 'Image', Media: 'Video', HTML: 'Note' };
export const itemName = (item: Pick<Annotation, 'type'>) => NAMES[item.type] ?? 'Item';
export const hasContentEditor = (item: Pick<Annotation, 'type'>) => item.type === 'Image' || item.type === 'Media' || item.type === 'HTML';

/** The paint of an area highlight: filled at 35 % of the colour, or outlined in its darker shade. */
export function areaPaint(style: AreaStyle, colour: Pick<AreaColour, 'value' | 'outline'>) {
  return style === 'filled'
    ? { fill: `${colour.value}59`, stroke: '#00000000', strokeWidth: 0 }
    : { fill: '#00000000', stroke: colour.outline, strokeWidth: 4 };
}

interface Styled {
  fill?: unknown;
  stroke?: unknown;
  strokeWidth?: unknown;
}
const dataOf = (item: Annotation) => (item.data ?? {}) as Styled;

function isClear(fill: unknown): boolean {
  if (typeof fill !== 'string') return fill === undefined || fill === null;
  const value = fill.toLowerCase();
  return value === '' || value === 'transparent' || value === 'none' || (value.length === 9 && value.endsWith('00'));
}

export function areaStyleOf(item: Annotation): AreaStyle {
  const { fill, strokeWidth } = dataOf(item);
  return typeof strokeWidth === 'number' && strokeWidth > 0 && isClear(fill) ? 'outline' : 'filled';
}

export function areaColourOf(item: Annotation, colours: readonly AreaColour[] = AREA_COLOURS): AreaColour | undefined {
  const { fill, stroke } = dataOf(item);
  if (areaStyleOf(item) === 'outline') return colours.find((colour) => typeof stroke === 'string' && colour.outline.toLowerCase() === stroke.toLowerCase());
  return colours.find((colour) => typeof fill === 'string' && colour.value.toLowerCase() === fill.slice(0, 7).toLowerCase());
}

export function colourOf(item: Annotation): string | undefined {
  const { fill, stroke } = dataOf(item);
  const colour = item.type === 'Path' ? stroke : item.type === 'OverlayText' ? fill : undefined;
  return typeof colour === 'string' ? colour.toLowerCase() : undefined;
}

export function widthOf(item: Annotation): number | undefined {
  const { strokeWidth } = dataOf(item);
  return item.type === 'Path' && typeof strokeWidth === 'number' && Number.isFinite(strokeWidth) ? strokeWidth : undefined;
}

/** The item with a palette change applied; unchanged (the same object) when the change does not apply. */
export function restyle<T extends Annotation>(item: T, change: Restyle): T {
  const touched = (data: Record<string, unknown>, type = item.type) => ({ ...item, type, clientUpdated: new Date().toISOString(), data: { ...item.data, ...data } }) as T;
  if ('colour' in change) {
    if (item.type === 'Path') return touched({ stroke: change.colour });
    if (item.type === 'OverlayText') return touched({ fill: change.colour });
    return item;
  }
  if ('width' in change) {
    if (item.type !== 'Path') return item;
    const drawing = item as PathAnnotation;
    if (!drawing.data.paths?.length) return touched({ strokeWidth: change.width });
    return touched({ strokeWidth: change.width, ...pathDataFromStrokes(absoluteStrokes(drawing), change.width) });
  }
  if (item.type !== 'Rectangle' && item.type !== 'Circle') return item;
  if ('areaShape' in change) return change.areaShape === item.type ? item : touched({}, change.areaShape);
  const colour = AREA_COLOURS.find((each) => each.value.toLowerCase() === change.areaColour.toLowerCase());
  if (!colour) return item;
  return touched(areaPaint(change.areaStyle ?? areaStyleOf(item), colour));
}
