// The Annotations sheet's decisions as plain functions: which of a book's annotations it lists, how its
// per-type and per-person filter string is rebuilt and applied, what its Edit does with an item, and the
// records its Add and Update dialogs send.
import { ALL_ANNOTATIONS, FILTERING_ANNOTATIONS, MY_ANNOTATIONS, NO_ANNOTATIONS, newRecordStamp, type Annotation, type DocumentType, type TextHighlightAnnotation } from '@lumenleaf/data';
import { filterAnnoByOptions, isAnnotationShared } from '../annotationFilter';

/** The sheet's types, in the order its filter lists them. */
export const OLDER_TYPES = ['Path', 'Rectangle', 'OverlayText', 'Circle', 'HTML', 'Media', 'Image', 'Text'] as const;
export type OlderType = (typeof OLDER_TYPES)[number];

/** The working filter of a book with none saved. */
export const DEFAULT_OLDER_FILTER = ALL_ANNOTATIONS + OLDER_TYPES.map((type) => `|${type}`).join('');

type Listed = Pick<Annotation, 'author' | 'options' | 'location' | 'type' | 'data'>;

/** The book's annotations the sheet lists for this kind of content. */
export function visibleOlderAnnotations<T extends Listed>(args: {
  annotations: readonly T[];
  fileType: DocumentType;
  publisher: boolean;
  filter?: string | null;
  users?: readonly string[] | null;
}): T[] {
  const { annotations, fileType, publisher, filter, users } = args;
  if (fileType !== 'PDF' && fileType !== 'EPUB' && fileType !== 'PLAYER') return [];
  const highlight = (annotation: T) => !annotation.type || annotation.type === 'Text';
  const shown = annotations.filter((annotation) => {
    if (annotation.options?.type === 'Publisher' && !publisher) return false;
    if (fileType === 'PDF' && highlight(annotation)) return ((annotation.data as { rects?: unknown[] } | undefined)?.rects?.length ?? 0) > 0;
    if (fileType === 'EPUB' && highlight(annotation)) return !!annotation.location?.range;
    return true;
  });
  if (!filter || !users) return shown;
  return shown.filter((annotation) => filterAnnoByOptions(annotation, filter, users));
}

/** A type is ticked when the filter names it after its leading word. */
export function typeTicked(filter: string, type: OlderType): boolean {
  return filter.indexOf(`|${type}`) > 0;
}

export function tickedTypes(filter: string): OlderType[] {
  return OLDER_TYPES.filter((type) => typeTicked(filter, type));
}

/** The filter after the ticked types change: its leading word kept where it said whose, else "Filtering". */
export function filterForTypes(filter: string, ticked: readonly string[]): string {
  const word = filter.includes(NO_ANNOTATIONS) ? NO_ANNOTATIONS : filter.includes(MY_ANNOTATIONS) ? MY_ANNOTATIONS : FILTERING_ANNOTATIONS;
  return word + OLDER_TYPES.filter((type) => ticked.includes(type)).map((type) => `|${type}`).join('');
}

/** The filter after the ticked users change. */
export function filterForUsers(filter: string): string {
  return filter.replace(ALL_ANNOTATIONS, FILTERING_ANNOTATIONS);
}

/** The filter as applied: "All" when every type and every known user is ticked, else "Filtering". */
export function appliedFilter(filter: string, users: readonly string[], knownUsers: number): string {
  const everything = OLDER_TYPES.every((type) => typeTicked(filter, type)) && users.length === knownUsers;
  return everything ? filter.replace(FILTERING_ANNOTATIONS, ALL_ANNOTATIONS) : filter.replace(ALL_ANNOTATIONS, FILTERING_ANNOTATIONS);
}

/** A drawn item edits on its page in the drawing mode; anything else in the Update dialog. */
export function isDrawnItem(annotation: Pick<Annotation, 'type' | 'version' | 'location'>): boolean {
  return !!annotation.type && annotation.type !== 'Text' && annotation.version !== '2' && !!annotation.location;
}

/** Where choosing a card moves the reader: an EPUB's range, a PDF's page, or nowhere. */
export function placeOf(annotation: Pick<Annotation, 'location'>, fileType: DocumentType): string | undefined {
  if (fileType === 'EPUB') return annotation.location?.range || undefined;
  if (fileType === 'PDF' && annotation.location?.pageNumber !== undefined) return String(annotation.location.pageNumber);
  return undefined;
}

export const NOTE_LIMIT = 4000;
export const DEFAULT_NOTE_COLOR = '#fff100';

export interface NoteFormValues {
  note: string;
  color: string;
  shared: boolean;
  visibleToUsers: string[];
  visibleInClouds: string[];
  annotatedText: string;
}

/** The dialog's starting values: the defaults under the given ones; with nobody to share with, the open cloud. */
export function startingValues(initial: Partial<NoteFormValues> | undefined, cloudId: string | undefined): NoteFormValues {
  const values: NoteFormValues = { note: '', color: DEFAULT_NOTE_COLOR, shared: false, visibleToUsers: [], visibleInClouds: [], annotatedText: '', ...initial };
  if (values.visibleToUsers.length === 0 && values.visibleInClouds.length === 0 && cloudId) values.visibleInClouds = [cloudId];
  return values;
}

/** The Update dialog's values from the note it changes. */
export function valuesOfNote(annotation: Annotation): Partial<NoteFormValues> {
  return {
    note: annotation.type === 'Text' ? (annotation.text ?? '') : '',
    annotatedText: annotation.selectedText ?? '',
    ...(annotation.color ? { color: annotation.color } : {}),
    shared: isAnnotationShared(annotation),
    visibleToUsers: [...(annotation.visibleToUsers ?? [])],
    visibleInClouds: [...(annotation.visibleInClouds ?? [])],
  };
}

/** Who sees the note: the chosen clouds and people while shared, nobody else otherwise. */
function audienceOf(values: NoteFormValues): Pick<Annotation, 'visibleInClouds' | 'visibleToUsers'> {
  return values.shared ? { visibleInClouds: [...values.visibleInClouds], visibleToUsers: [...values.visibleToUsers] } : { visibleInClouds: [], visibleToUsers: [] };
}

/** A note on a media book, at the selection's place (the first otherwise). */
export function newMediaNote(args: { values: NoteFormValues; author: string; book: string; selection?: { selectedText?: string; location?: string }; now?: Date }): TextHighlightAnnotation {
  const { values, author, book, selection } = args;
  const page = Math.trunc(Number(selection?.location));
  return {
    ...newRecordStamp(author, book, args.now),
    selectedText: selection?.selectedText ?? '',
    type: 'Text',
    location: { pageNumber: Number.isFinite(page) && selection?.location ? page : 1 },
    bookType: 'MEDIA',
    color: values.color,
    text: values.note,
    ...audienceOf(values),
    version: '2',
  };
}

export function updatedNote(previous: Annotation, values: NoteFormValues, now = new Date()): Annotation {
  const at = now.toISOString();
  return { ...previous, updated: at, clientUpdated: at, color: values.color, text: values.note, ...audienceOf(values) };
}
