// The faint ruled lines of an assessment tile's surface, 1.5 px thick every 17.5 px in its ink, as a
// small bitmap made once per ink. Without compositing WebKit draws a CSS gradient afresh on each scroll
// frame, for every tile in view; a bitmap it only copies.
const PERIOD_PX = 17.5;
const LINE_PX = 1.5;
/** Drawn at twice the size, so the half pixels are whole. */
const SCALE = 2;

const made = new Map<string, string>();

function bitmap(ink: string): string | undefined {
  const canvas = document.createElement('canvas');
  canvas.width = SCALE;
  canvas.height = PERIOD_PX * SCALE;
  let context: CanvasRenderingContext2D | null = null;
  try {
    context = canvas.getContext('2d');
  } catch {
    // No canvas here (a test's document): the gradient stands in.
  }
  if (!context) return undefined;
  context.globalAlpha = 0.1;
  context.fillStyle = ink;
  context.fillRect(0, (PERIOD_PX - LINE_PX) * SCALE, SCALE, LINE_PX * SCALE);
  return canvas.toDataURL('image/png');
}

/** The background members of a surface with ruled lines in `ink`. */
export function ruledLines(ink: string): { backgroundImage: string; backgroundSize?: string } {
  let picture = made.get(ink);
  if (picture === undefined) {
    picture = bitmap(ink) ?? '';
    made.set(ink, picture);
  }
  if (!picture) return { backgroundImage: `repeating-linear-gradient(to bottom, transparent 0 16px, ${ink}1a 16px 17.5px)` };
  return { backgroundImage: `url("${picture}")`, backgroundSize: `1px ${PERIOD_PX}px` };
}
