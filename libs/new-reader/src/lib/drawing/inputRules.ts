// How the pen layer sorts its input: which touches draw, scroll or are a resting palm, which pen buttons
// erase, how large the live canvas may be, and how far the eraser reaches.

export const PALM_REJECT_MS = 300;
export const PINCH_THRESHOLD = 0.08;
/** How long a finished stroke stays on the live canvas, so it does not blink while its drawing settles. */
export const LINGER_MS = 350;
export const MAX_CANVAS_PIXELS = 16_000_000;

export type TouchDecision = 'ignore' | 'draw' | 'pan' | 'cancel-and-pan';
export type PenMode = 'idle' | 'draw' | 'erase' | 'pan';

export interface TouchStart {
  penDown: boolean;
  /** Milliseconds since the pen was last lifted (Infinity when it never was). */
  sincePenUp: number;
  penSeen: boolean;
  mode: PenMode;
  /** The stroke or erase in progress is a finger's. */
  fingerStroke: boolean;
  /** Touches already down. */
  touchesDown: number;
}

export function classifyTouchStart({ penDown, sincePenUp, penSeen, mode, fingerStroke, touchesDown }: TouchStart): TouchDecision {
  if (penDown || sincePenUp < PALM_REJECT_MS) return 'ignore';
  const stroking = mode === 'draw' || mode === 'erase';
  if (stroking && !fingerStroke) return 'ignore';
  if (penSeen) return 'pan';
  if (mode === 'pan') return 'pan';
  if (stroking) return 'cancel-and-pan';
  return touchesDown === 0 ? 'draw' : 'pan';
}

/** The pen's eraser end (button 5, buttons bit 32), or its barrel button, which some pens send as a right click. */
export function isEraserButton(button: number, buttons: number): boolean {
  return button === 5 || (buttons & 32) !== 0 || button === 2;
}

export function pinchRatio(startSpread: number | undefined, spread: number | undefined): number {
  if (!startSpread || !spread) return 1;
  return spread / startSpread;
}

/** Pixels of the live canvas per CSS pixel: the device's, unless the page is so large the canvas would be too big. */
export function backingScale(devicePixelRatio: number, width: number, height: number): number {
  const area = width * height;
  const cap = area > 0 ? Math.sqrt(MAX_CANVAS_PIXELS / area) : devicePixelRatio;
  return Math.max(0.5, Math.min(devicePixelRatio, cap));
}

/** The eraser's reach on screen in CSS pixels for a pen width. */
export function eraserReachPx(width: number): number {
  if (width <= 2) return 6;
  if (width <= 4) return 10;
  return 18;
}

/** Page coordinates of a client position, through the layer's on-screen box (the zoom may be scaling it). */
export function toPagePoint(
  client: { x: number; y: number },
  box: { left: number; top: number; width: number; height: number },
  size: { width: number; height: number },
  scale: number,
): { x: number; y: number } {
  const x = ((client.x - box.left) * (size.width / (box.width || size.width))) / scale;
  const y = ((client.y - box.top) * (size.height / (box.height || size.height))) / scale;
  return { x: Math.min(Math.max(x, 0), size.width / scale), y: Math.min(Math.max(y, 0), size.height / scale) };
}

/** Scroll speed in px/ms from the recent movement samples of a finger scroll. */
export function flingSpeed(samples: readonly { t: number; dx: number; dy: number }[]): { vx: number; vy: number } | undefined {
  if (samples.length < 2) return undefined;
  const span = Math.max(16, samples[samples.length - 1]!.t - samples[0]!.t);
  let dx = 0;
  let dy = 0;
  for (const sample of samples) {
    dx += sample.dx;
    dy += sample.dy;
  }
  return { vx: dx / span, vy: dy / span };
}
