// The bottom bar's zoom steps and choices.

export const ZOOM_STEP = 0.1;
export const MIN_ZOOM = 1;
export const MAX_ZOOM = 4;

/** The zoom choices after "Fit Width", as fractions. */
export const scaleModes = [1, 1.25, 1.5, 1.75, 2, 2.5, 3, 4] as const;

const rounded = (scale: number) => Math.round(scale * 1000) / 1000;

/** One step in, up to 4; a zoom already at 4 or above ("Fit Width" may go past it) stays. */
export function zoomIn(scale: number): number {
  return scale >= MAX_ZOOM ? scale : Math.min(MAX_ZOOM, rounded(scale + ZOOM_STEP));
}

/** One step out, down to 1; a zoom already at 1 or below stays. */
export function zoomOut(scale: number): number {
  return scale <= MIN_ZOOM ? scale : Math.max(MIN_ZOOM, rounded(scale - ZOOM_STEP));
}

/** The zoom at which the most common page fills the column's width; 1 when that gives no number. Not held to 1 to 4. */
export function fitWidthScale(columnWidth: number, mostCommonWidth: number | undefined, fitScale: number | undefined): number {
  const scale = columnWidth / ((mostCommonWidth ?? NaN) * (fitScale ?? NaN));
  return Number.isFinite(scale) && scale > 0 ? scale : 1;
}

/** The zoom as the select shows it: a whole percentage. */
export function zoomPercent(scale: number): string {
  return `${Math.round(scale * 100)}%`;
}
