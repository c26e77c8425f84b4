// Where the bar of a selected item, or of several selected together, sits against their frames, and the
// record a new audience makes. Positions are CSS pixels relative to the page.
import type { Annotation, AnnotationRect } from '@lumenleaf/data';
import { audienceOf, audiencePatch, reviewPatch, type Audience } from '../notes/audienceRules';

export const ITEM_BAR_HEIGHT = 36;
export const ITEM_BAR_GAP = 6;
/** A frame whose right edge is nearer the page's left than this gets its bar left-aligned. */
const LEFT_ALIGN_BELOW = 200;

export type BarPlacement = { top: number } & ({ right: number } | { left: number });

/** The item bar: above the frame when it fits, else below; right-aligned, or left-aligned near the left edge. */
export function itemBarPlacement(frame: AnnotationRect, pageWidth: number): BarPlacement {
  const right = Math.min(frame.x + frame.width, pageWidth);
  const above = frame.y - ITEM_BAR_HEIGHT - ITEM_BAR_GAP;
  const top = above >= 0 ? above : frame.y + frame.height + ITEM_BAR_GAP;
  return right < LEFT_ALIGN_BELOW ? { top, left: Math.max(0, frame.x) } : { top, right };
}

/** The bar of several items: right-aligned to their union (capped at the page), above it when it fits. */
export function multiBarPlacement(union: AnnotationRect, pageWidth: number): { top: number; right: number } {
  const above = union.y - ITEM_BAR_HEIGHT - ITEM_BAR_GAP;
  return { top: above >= 0 ? above : union.y + union.height + ITEM_BAR_GAP, right: Math.min(union.x + union.width, pageWidth) };
}

/** The item shared with a new audience, with the review mark a student's newly class-shared item gets; nothing when nothing changes. */
export function withAudience<T extends Annotation>(item: T | null | undefined, next: Audience, cloudId: string | null | undefined, isStudent: boolean): T | undefined {
  if (!item || item.deleted || audienceOf(item, cloudId) === next) return undefined;
  const review = reviewPatch(item, next, cloudId, isStudent);
  return { ...item, ...audiencePatch(item, next, cloudId), ...(review ? { moderation: review } : {}), clientUpdated: new Date().toISOString() };
}
