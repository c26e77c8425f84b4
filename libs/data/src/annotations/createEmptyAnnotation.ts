// A new item for a PDF page. Its data is built in three layers, each replacing what it names: the type's
// defaults, the user's saved preferences for the type, then the members the item must start with, so a
// preference can never carry a box, an address, a text or strokes into a new item.
import { newObjectId } from '../objectId';
import type { AnnotationRect, EnhancedAnnotation, EnhancedAnnotationType, EnhancedDataOf } from './annotationRecords';
import { CURRENT_VERSION } from './annotationVersion';
import type { AnnoPrefs } from './userPrefState';

export interface NewAnnotationArgs<T extends EnhancedAnnotationType> {
  author: string;
  book: string;
  color: string;
  pageNumber: number;
  rect: AnnotationRect;
  type: T;
  prefs?: AnnoPrefs;
}

function defaultsOf(type: EnhancedAnnotationType, color: string): Record<string, unknown> {
  switch (type) {
    case 'Media':
    case 'HTML':
      return { variant: 'Embedded' };
    case 'Image':
      return {};
    case 'Circle':
    case 'Rectangle':
      return { fill: color, stroke: '#00000000', strokeWidth: 0 };
    case 'OverlayText':
      return { fill: '#000000', textAlign: 'left', fontFamily: 'Arial', fontSize: 16, fontWeight: 400, lineHeight: 1, overflowWrap: 'normal', wordBreak: 'normal' };
    case 'Path':
      return { strokeWidth: 4, stroke: '#000000' };
  }
}

function forcedOf(type: EnhancedAnnotationType, rect: AnnotationRect): Record<string, unknown> {
  switch (type) {
    case 'Media':
    case 'Image':
      return { description: '', rect, url: '', scaleWithPage: true };
    case 'HTML':
      return { description: '', html: '', rect, scaleWithPage: true };
    case 'Circle':
    case 'Rectangle':
      return { rect, scaleWithPage: true, belowContent: true };
    case 'OverlayText':
      return { text: 'Enter Text', rect, scaleWithPage: true, belowContent: true };
    case 'Path':
      return { rect, paths: [], scaleWithPage: true, belowContent: true, description: '' };
  }
}

/** What every new record starts with: a fresh id, its times, its author and book, no tags. */
export function newRecordStamp(author: string, book: string, now = new Date()) {
  const at = now.toISOString();
  return { id: newObjectId(), created: at, updated: at, clientCreated: at, clientUpdated: at, author, book, tags: [] as string[], deleted: false };
}

export function createEmptyAnnotation<T extends EnhancedAnnotationType>(args: NewAnnotationArgs<T>): Extract<EnhancedAnnotation, { type: T }> {
  const { author, book, color, pageNumber, rect, type, prefs } = args;
  const data = { ...defaultsOf(type, color), ...(prefs?.[type] ?? {}), ...forcedOf(type, rect) } as unknown as EnhancedDataOf[T];
  return {
    ...newRecordStamp(author, book),
    visibleInClouds: [],
    visibleToUsers: [],
    type,
    color,
    location: { pageNumber },
    version: CURRENT_VERSION,
    selectedText: '',
    bookType: 'PDF',
    data,
  } as unknown as Extract<EnhancedAnnotation, { type: T }>;
}
