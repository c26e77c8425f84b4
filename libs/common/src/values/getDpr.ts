type BackingStoreContext = CanvasRenderingContext2D & {
  webkitBackingStorePixelRatio?: number;
  mozBackingStorePixelRatio?: number;
  msBackingStorePixelRatio?: number;
  oBackingStorePixelRatio?: number;
  backingStorePixelRatio?: number;
};

/** The ratio between device pixels and the canvas's backing-store pixels, for crisp page drawing. */
export function getDpr(context: CanvasRenderingContext2D): number {
  const ctx = context as BackingStoreContext;
  const backingStore =
    ctx.webkitBackingStorePixelRatio ??
    ctx.mozBackingStorePixelRatio ??
    ctx.msBackingStorePixelRatio ??
    ctx.oBackingStorePixelRatio ??
    ctx.backingStorePixelRatio ??
    1;
  const devicePixelRatio = (typeof window !== 'undefined' && window.devicePixelRatio) || 1;
  return devicePixelRatio / backingStore;
}
