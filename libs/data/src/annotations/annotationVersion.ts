// Which form of the record a note or item is: text highlights travel as "2", items on PDF pages as "3".
import type { Annotation } from './annotationRecords';

export const CURRENT_VERSION = '3';
/** The version a text highlight, or a record without one, is sent as. */
export const TEXT_HIGHLIGHT_VERSION = '2';

/** The version a record is sent with. */
export function sentVersion(annotation: Pick<Annotation, 'version'>): string {
  return annotation.version ?? TEXT_HIGHLIGHT_VERSION;
}

/** An item placed on a PDF page rather than a text highlight: a type other than "Text" and a version other than "2". */
export function isEnhancedAnnotation(annotation: { type?: unknown; version?: unknown }): boolean {
  return !!annotation.type && annotation.type !== 'Text' && !!annotation.version && annotation.version !== TEXT_HIGHLIGHT_VERSION;
}
