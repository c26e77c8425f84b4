// Showing a place in an EPUB once its section's layout has settled. The engine finds the place in the
// layout it has when the section's frame is first written: before the theme's line height and the font
// and size overrides are applied, before the reading fonts and the book's pictures have loaded, and
// before the frame has been widened to the columns its text then takes. Every one of these moves the
// text on, so the place first found is pages early. Here the frame's fonts and pictures are waited for,
// the frame is sized to its text again and the place is shown again, until showing it moves nothing.
import type Rendition from 'epubjs/types/rendition';
import type { Location } from 'epubjs/types/rendition';
import type IframeView from 'epubjs/src/managers/views/iframe';

/** Enough for a theme, then a font, then a picture to each move the text once. */
export const MAX_SETTLE_PASSES = 4;
/** A font or picture that takes longer than this is not waited for. */
export const LOAD_WAIT_LIMIT_MS = 3000;
/** In a window that draws no frames (hidden, minimised) a frame is not waited for longer than this. */
const FRAME_WAIT_LIMIT_MS = 100;

/**
 * Shows `target` (the book's start without one). The engine reports a section that fails to render
 * (a chapter missing from the archive, say) only by its "displayerror" event and leaves the promise of
 * its display unsettled for ever, so the event settles it here.
 */
export function show(rendition: Rendition, target?: string): Promise<void> {
  return new Promise((resolve, reject) => {
    const failed = (error: unknown) => {
      rendition.off('displayerror', failed);
      reject(error);
    };
    rendition.on('displayerror', failed);
    rendition.display(target).then(() => {
      rendition.off('displayerror', failed);
      resolve();
    }, failed);
  });
}

/** What the pages show now, from their current layout; nothing while no section shows. */
export function placeShown(rendition: Rendition): Location | undefined {
  try {
    const location = rendition.currentLocation() as unknown as Partial<Location> | undefined;
    return location?.start?.cfi && location.end?.cfi ? (location as Location) : undefined;
  } catch {
    return undefined;
  }
}

function shownViews(rendition: Rendition): IframeView[] {
  const views = rendition.views() as unknown as { all?(): IframeView[] } | undefined;
  return views?.all?.() ?? [];
}

const nextFrame = () =>
  new Promise<void>((resolve) => {
    const fallback = setTimeout(resolve, FRAME_WAIT_LIMIT_MS);
    requestAnimationFrame(() => {
      clearTimeout(fallback);
      resolve();
    });
  });

/** Resolves once the frame's fonts in use and its pictures have loaded (or failed), or after the limit. */
function loadsDone(doc: Document | undefined): Promise<unknown> {
  if (!doc?.documentElement) return Promise.resolve();
  // Laying the document out with the styles now in force starts the loads of the fonts it uses.
  doc.documentElement.getBoundingClientRect();
  const pictures = Array.from(doc.images)
    .filter((image) => !image.complete)
    .map(
      (image) =>
        new Promise<void>((resolve) => {
          image.addEventListener('load', () => resolve(), { once: true });
          image.addEventListener('error', () => resolve(), { once: true });
        }),
    );
  const limit = new Promise<void>((resolve) => setTimeout(resolve, LOAD_WAIT_LIMIT_MS));
  return Promise.race([Promise.all([doc.fonts?.ready, ...pictures]), limit]);
}

/** Waits for every shown frame's loads and layout, then sizes each frame to its text again. */
async function framesSettled(rendition: Rendition): Promise<void> {
  const views = shownViews(rendition);
  await Promise.all(views.map((view) => loadsDone(view.document)));
  await nextFrame();
  await nextFrame();
  for (const view of views) view.expand();
}

/**
 * Shows `target` in a settled layout. `current` tells whether this showing is still wanted: a newer
 * one (a second style change, a resize) takes over from it. Rejects when the place cannot be shown.
 */
export async function showSettled(rendition: Rendition, target: string | undefined, current: () => boolean): Promise<void> {
  await show(rendition, target);
  for (let pass = 0; pass < MAX_SETTLE_PASSES && current(); pass++) {
    await framesSettled(rendition);
    if (!current()) return;
    const before = placeShown(rendition)?.start.cfi;
    await show(rendition, target);
    if (placeShown(rendition)?.start.cfi === before) return;
  }
}
