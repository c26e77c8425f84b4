// Grouping pen drawings into one and splitting one into a drawing per stroke. Only the user's own, all
// on one page and shared alike: grouping deletes all but the first and gives every stroke the first
// one's sharing and review, and the parts of a split are new items made in the user's name.
import { newObjectId, type Annotation, type PathAnnotation } from '@lumenleaf/data';
import { absoluteStrokes, pathDataFromStrokes } from './strokeGeometry';

export interface GroupCheck {
  ok: boolean;
  /** The drawings differ in colour or width, so grouping recolours some. */
  recolours: boolean;
}

const sorted = (list: readonly string[] | null | undefined) => [...(list ?? [])].sort().join('\u0000');
/** An item's sharing, for comparing two items. */
const sharingOf = (item: Annotation) =>
  [sorted(item.visibleInClouds), sorted(item.visibleToCloudAdmins), sorted(item.visibleToUsers), item.moderation?.status ?? ''].join('\u0001');

const pageOf = (item: Annotation) => item.location?.pageNumber;

export function canGroup(items: readonly Annotation[], userId: string | null | undefined): GroupCheck {
  const no = { ok: false, recolours: false };
  const first = items[0];
  if (items.length < 2 || !first || !userId) return no;
  if (items.some((item) => item.type !== 'Path' || pageOf(item) !== pageOf(first) || item.author !== userId || sharingOf(item) !== sharingOf(first))) return no;
  const paths = items as readonly PathAnnotation[];
  const head = paths[0]!;
  const recolours = paths.some((item) => String(item.data.stroke).toLowerCase() !== String(head.data.stroke).toLowerCase() || item.data.strokeWidth !== head.data.strokeWidth);
  return { ok: true, recolours };
}

/** The first drawing, holding every drawing's strokes at its own colour and width; the others go. */
export function groupPaths(drawings: readonly PathAnnotation[]): { kept: PathAnnotation; removed: string[] } {
  const [first, ...others] = drawings;
  if (!first) throw new Error('Nothing to group');
  const strokes = drawings.flatMap((drawing) => absoluteStrokes(drawing));
  const kept: PathAnnotation = {
    ...first,
    clientUpdated: new Date().toISOString(),
    data: { ...first.data, ...pathDataFromStrokes(strokes, first.data.strokeWidth) },
  };
  return { kept, removed: others.map((drawing) => drawing.id) };
}

export function canUngroup(item: Annotation | null | undefined): boolean {
  return item?.type === 'Path' && (item.data?.paths?.length ?? 0) > 1;
}

/** One drawing per stroke: the first keeps the id (and its comments), the others are new items. */
export function ungroupPath(drawing: PathAnnotation, newId: () => string = newObjectId): PathAnnotation[] {
  const now = new Date().toISOString();
  return absoluteStrokes(drawing).map((stroke, index) => {
    const data = { ...drawing.data, ...pathDataFromStrokes([stroke], drawing.data.strokeWidth) };
    if (index === 0) return { ...drawing, clientUpdated: now, data };
    const { moderation: _moderation, ...rest } = drawing;
    return { ...rest, id: newId(), created: now, updated: now, clientCreated: now, clientUpdated: now, data };
  });
}
