// A book's one filter of annotations, "Mine" and "Shared with me", kept in the book's saved view state as
// a filter string and a list of user ids (the form the page layers read), and the tests that apply it.
import type { Annotation } from '@lumenleaf/data';

export const FILTER_WORDS = {
  all: 'All Annotations',
  filtering: 'Filtering Annotations',
  mine: 'My Annotations',
  none: 'No Annotations',
} as const;

/** The types a saved filter names, in the order it names them. */
export const FILTER_TYPES = ['Text', 'Path', 'OverlayText', 'Rectangle', 'Circle', 'Image', 'Media', 'HTML'] as const;
const TYPES_SUFFIX = FILTER_TYPES.map((type) => `|${type}`).join('');

/**
 * Kept in a saved "Shared with me" list: it matches nobody's annotations but marks the list as meaning
 * everyone but the user, so it reads back as Shared with me before anybody else has annotated.
 */
export const SHARED_MARK = '~shared-with-me';

export interface Who {
  mine: boolean;
  shared: boolean;
}

type Filterable = Pick<Annotation, 'author' | 'options'> & { type?: string };

function isPublishedPublisherNote(annotation: Filterable): boolean {
  return annotation.options?.type === 'Publisher' && annotation.options?.status === 'Published';
}

function typeAndUserTest<T extends Filterable>(annotation: T, filter: string | undefined, users: readonly string[] | undefined): T | undefined {
  if (!annotation.type || !filter) return annotation;
  const at = filter.indexOf(`|${annotation.type}`);
  if (at <= 0) return undefined;
  if (filter.includes(FILTER_WORDS.filtering) && !users) return undefined;
  if (users && !users.includes(annotation.author)) return undefined;
  return annotation;
}

/** The annotation when the saved filter lets it through, else nothing. */
export function filterAnnoByOptions<T extends Filterable>(annotation: T, filter?: string | null, users?: readonly string[] | null): T | undefined {
  if (isPublishedPublisherNote(annotation)) return annotation;
  const text = filter ?? undefined;
  const list = users ?? undefined;
  if (text?.includes(FILTER_WORDS.all)) return annotation;
  if (text?.includes(FILTER_WORDS.filtering)) return typeAndUserTest(annotation, text, list);
  if (text?.includes(FILTER_WORDS.none)) return undefined;
  return typeAndUserTest(annotation, text, list);
}

/** The Mine/Shared pair a saved filter reads back as; older per-type and per-person filters read as the nearest. */
export function readWho(filter: string | null | undefined, users: readonly string[] | null | undefined, userId: string | null | undefined): Who {
  if (!filter || filter.includes(FILTER_WORDS.all)) return { mine: true, shared: true };
  if (filter.includes(FILTER_WORDS.none)) return { mine: false, shared: false };
  if (!users) return { mine: true, shared: true };
  const mine = !!userId && users.includes(userId);
  const shared = users.some((id) => id !== userId);
  return { mine, shared };
}

/** The filter string and user list to save for a choice; `others` are everyone else who annotated the book. */
export function writeWho(who: Who, userId: string | null | undefined, others: readonly string[]): { filter: string; users: string[] } {
  const me = userId ? [userId] : [];
  if (who.mine && who.shared) return { filter: FILTER_WORDS.all + TYPES_SUFFIX, users: [...me, ...others] };
  if (!who.mine && !who.shared) return { filter: FILTER_WORDS.none, users: [...me, ...others] };
  if (who.mine) return { filter: FILTER_WORDS.filtering + TYPES_SUFFIX, users: me };
  return { filter: FILTER_WORDS.filtering + TYPES_SUFFIX, users: [SHARED_MARK, ...others] };
}

/** A saved Shared-with-me list that misses somebody who has annotated since, and must be saved again. */
export function sharedListStale(who: Who, saved: readonly string[] | null | undefined, others: readonly string[]): boolean {
  if (who.mine || !who.shared) return false;
  const list = new Set(saved ?? []);
  return others.some((id) => !list.has(id));
}

/** Whether the Mine/Shared choice shows an annotation. */
export function whoMatches(annotation: Filterable, who: Who, userId: string | null | undefined): boolean {
  if (isPublishedPublisherNote(annotation)) return true;
  return annotation.author === userId ? who.mine : who.shared;
}

/** Shared with a cloud or with people by name. */
export function isAnnotationShared(annotation: Pick<Annotation, 'visibleInClouds' | 'visibleToUsers'> | null | undefined): boolean {
  return !!annotation && ((annotation.visibleInClouds?.length ?? 0) > 0 || (annotation.visibleToUsers?.length ?? 0) > 0);
}
