// The smallest each type of item on a page may be resized to, in annotation units (width × height). They
// bound resizing and set the grab frame of small items; a record is never made to fit them.
import type { EnhancedAnnotationType } from './annotationRecords';

export interface ContainerConfig {
  config: { minWidth: number; minHeight: number };
}

export const annotationContainers: Readonly<Record<EnhancedAnnotationType, ContainerConfig>> = {
  Path: { config: { minWidth: 50, minHeight: 50 } },
  Circle: { config: { minWidth: 50, minHeight: 50 } },
  OverlayText: { config: { minWidth: 100, minHeight: 30 } },
  Rectangle: { config: { minWidth: 10, minHeight: 10 } },
  HTML: { config: { minWidth: 50, minHeight: 50 } },
  Image: { config: { minWidth: 100, minHeight: 100 } },
  Media: { config: { minWidth: 150, minHeight: 30 } },
};

/** A clip shown as a round play button has a minimum of its own. */
export const MEDIA_ICON_MIN = { minWidth: 28, minHeight: 28 } as const;
