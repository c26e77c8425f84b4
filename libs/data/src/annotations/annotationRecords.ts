// The one record a user attaches to a book: text highlights with an optional note (PDF and EPUB) and the
// items placed on PDF pages (area highlights, text boxes, drawings, rich notes, images and clips). Records
// from the server are kept as they arrive; readers treat every optional member as possibly missing.
import type { AnnotationBookType } from '../requests';

/** A box on a page. Highlight rectangles also carry their edges; items on pages carry the four numbers. */
export interface AnnotationRect {
  x: number;
  y: number;
  width: number;
  height: number;
  top?: number;
  left?: number;
  right?: number;
  bottom?: number;
}

/** A teacher's review of a student's note shared with a cloud, set by the server only. */
export type ModerationStatus = 'Pending' | 'Approved' | 'Rejected';
export interface Moderation {
  status?: ModerationStatus | string;
  /** The teacher's reason when sent back. */
  note?: string;
  [member: string]: unknown;
}

/** Publisher notes: `type` "Publisher", `status` "Draft" or "Published". Absent on ordinary items. */
export interface AnnotationOptions {
  type?: 'Publisher' | null | string;
  status?: 'Draft' | 'Published' | null | string;
}

export interface AnnotationLocation {
  /** PDF: the page from 1. EPUB: the reader's page from 0. */
  pageNumber?: number;
  /** EPUB: the selection as a CFI range. */
  range?: string;
  [member: string]: unknown;
}

export interface AnnotationCommon {
  /** A BSON ObjectId (24 lower-case hex digits) made by the client. */
  id: string;
  created: string;
  updated: string;
  clientCreated?: string;
  clientUpdated?: string;
  deleted: boolean;
  /** The creator's user id. */
  author: string;
  /** The book's id. */
  book: string;
  bookType?: AnnotationBookType;
  color?: string;
  location?: AnnotationLocation | null;
  version?: string | null;
  selectedText?: string;
  /** A highlight's note. */
  text?: string | null;
  tags?: string[];
  visibleToUsers?: string[];
  visibleInClouds?: string[];
  visibleToCloudAdmins?: string[];
  options?: AnnotationOptions | null;
  moderation?: Moderation | null;
  /** The server's revision counter; a review decision names the revision it was made on. */
  revision?: number;
  /** Members this client does not read travel on unchanged. */
  [member: string]: unknown;
}

/** An EPUB highlight, anchored by `location.range`, or a note on a media book at a page number; no data. */
export interface TextHighlightAnnotation extends AnnotationCommon {
  type: 'Text';
  bookType?: 'EPUB' | 'MEDIA';
  data?: undefined;
}

/** A PDF highlight: rectangles in CSS pixels of the page's text layer at zoom 1. */
export interface PDFTextHighlightAnnotation extends AnnotationCommon {
  type: 'Text';
  bookType?: 'PDF';
  data?: { rects?: AnnotationRect[]; scaleWithPage?: boolean; [member: string]: unknown };
}

/** Members every item on a PDF page carries in `data`, in annotation units (PDF points from the top-left). */
export interface CommonData {
  rect: AnnotationRect;
  description?: string;
  /** Laid out at one CSS pixel per unit and scaled with the page; without it, at its rendered size. */
  scaleWithPage?: boolean;
  /** Stacked below the page's other items while not being edited. */
  belowContent?: boolean;
}

export interface ShapeData extends CommonData {
  fill: string;
  stroke: string;
  strokeWidth: number;
}

export interface OverlayTextData extends CommonData {
  fill: string;
  text: string;
  lineHeight: number;
  overflowWrap: 'break-word' | 'normal';
  wordBreak: 'break-all' | 'keep-all' | 'normal';
  textAlign: 'center' | 'left' | 'right';
  fontFamily: string;
  fontSize: number;
  fontWeight: number;
}

export interface PathPoint {
  x: number;
  y: number;
}
export interface PathData extends CommonData {
  stroke: string;
  strokeWidth: number;
  /** Points relative to the top-left of `rect`. */
  paths: { points: PathPoint[]; [member: string]: unknown }[];
}

export const mediaVariants = ['Embedded', 'Icon'] as const;
export const htmlVariants = ['Embedded', 'Icon'] as const;
export type MediaVariant = (typeof mediaVariants)[number];
export type HtmlVariant = (typeof htmlVariants)[number];

export interface HtmlData extends CommonData {
  html: string;
  variant: HtmlVariant;
}
export interface ImageData extends CommonData {
  url: string;
}
export interface MediaData extends CommonData {
  url: string;
  variant: MediaVariant;
}

export interface RectangleAnnotation extends AnnotationCommon {
  type: 'Rectangle';
  data: ShapeData;
}
export interface CircleAnnotation extends AnnotationCommon {
  type: 'Circle';
  data: ShapeData;
}
export interface OverlayAnnotation extends AnnotationCommon {
  type: 'OverlayText';
  data: OverlayTextData;
}
export interface PathAnnotation extends AnnotationCommon {
  type: 'Path';
  data: PathData;
}
export interface HtmlAnnotation extends AnnotationCommon {
  type: 'HTML';
  data: HtmlData;
}
export interface ImageAnnotation extends AnnotationCommon {
  type: 'Image';
  data: ImageData;
}
export interface MediaAnnotation extends AnnotationCommon {
  type: 'Media';
  data: MediaData;
}

export type EnhancedAnnotation =
  | RectangleAnnotation
  | CircleAnnotation
  | OverlayAnnotation
  | PathAnnotation
  | HtmlAnnotation
  | ImageAnnotation
  | MediaAnnotation;

export type Annotation = TextHighlightAnnotation | PDFTextHighlightAnnotation | EnhancedAnnotation;

export type AnnotationType = Annotation['type'];
export type EnhancedAnnotationType = EnhancedAnnotation['type'];

/** The data of each type of item on a page. */
export interface EnhancedDataOf {
  Rectangle: ShapeData;
  Circle: ShapeData;
  OverlayText: OverlayTextData;
  Path: PathData;
  HTML: HtmlData;
  Image: ImageData;
  Media: MediaData;
}

/** The types the annotation stage draws, in the order it draws them. */
export const OverlayAnnotationTypes: readonly EnhancedAnnotationType[] = ['Media', 'HTML', 'Image', 'Rectangle', 'Circle', 'OverlayText', 'Path'];
