// The members of the enhanced annotation records that this library reads. The record family itself
// belongs to `@lumenleaf/data`; until it is there these shapes stand in for it with the same names, and
// everything here imports them from this one file so that the swap is one line.

export interface AnnotationRect {
  x: number;
  y: number;
  width: number;
  height: number;
}

export type EnhancedAnnotationType = 'Media' | 'HTML' | 'Image' | 'Rectangle' | 'Circle' | 'OverlayText' | 'Path';

/** The types the annotation stage draws, in this order. */
export const OverlayAnnotationTypes: readonly EnhancedAnnotationType[] = ['Media', 'HTML', 'Image', 'Rectangle', 'Circle', 'OverlayText', 'Path'];
export const mediaVariants = ['Embedded', 'Icon'] as const;
export const htmlVariants = ['Embedded', 'Icon'] as const;
export type MediaVariant = (typeof mediaVariants)[number];
export type HtmlVariant = (typeof htmlVariants)[number];

export interface CommonData {
  rect: AnnotationRect;
  description?: string;
  scaleWithPage?: boolean;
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
  paths: { points: PathPoint[] }[];
}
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

export interface AnnotationCommon {
  id: string;
  created: string;
  updated: string;
  clientCreated?: string;
  clientUpdated?: string;
  deleted: boolean;
  author: string;
  book: string;
  bookType: 'PDF' | 'EPUB' | 'MEDIA';
  color: string;
  location: { pageNumber: number; range?: string };
  version?: string | null;
  selectedText: string;
  text?: string | null;
  tags?: string[];
  visibleToUsers: string[];
  visibleInClouds: string[];
  visibleToCloudAdmins?: string[];
  options?: { type: 'Publisher' | null; status: 'Draft' | 'Published' | null };
  moderation?: { status: 'Pending' | 'Approved' | 'Rejected'; note?: string };
  revision?: number;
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

/** Per type, the smallest size an item may be resized to, in annotation units. */
export const annotationContainers: Record<EnhancedAnnotationType, { config: { minWidth: number; minHeight: number } }> = {
  Path: { config: { minWidth: 50, minHeight: 50 } },
  Circle: { config: { minWidth: 50, minHeight: 50 } },
  OverlayText: { config: { minWidth: 100, minHeight: 30 } },
  Rectangle: { config: { minWidth: 10, minHeight: 10 } },
  HTML: { config: { minWidth: 50, minHeight: 50 } },
  Image: { config: { minWidth: 100, minHeight: 100 } },
  Media: { config: { minWidth: 150, minHeight: 30 } },
};
