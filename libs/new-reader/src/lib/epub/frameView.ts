// The engine ships no types for its frame view; consumers of this library compile this file, so it names them.
// eslint-disable-next-line @typescript-eslint/triple-slash-reference
/// <reference path="./epubjs-views.d.ts" />
// The reader's frame view, one per section frame in place of the engine's own. It sandboxes the frame
// under the section policy's terms, gives it the reading fonts, and turns what happens inside it into
// the viewer's taps, swipes, keys and link openings.
import IframeView from 'epubjs/src/managers/views/iframe';
import { readingFontFaces } from './epubThemes';
import { FRAME_SANDBOX } from './sectionPolicy';

export interface FrameEvents {
  /** A tap (a click that selected nothing) outside a link. */
  onTap(event: MouseEvent, view: FrameView): void;
  /** A touch that moved from `startX` to `endX`. */
  onTouchMove(startX: number, endX: number): void;
  onKeyUp(event: KeyboardEvent): void;
  /** An outside address was followed inside the book. */
  onOutsideLink(href: string): void;
  /** The kind of pointer that pressed last: a mouse selects text natively, touch and pen through the reader. */
  onPointerKind(kind: string, view: FrameView): void;
}

export interface FrameView extends IframeView {
  /** Turns off the web view's own selection in this frame (touch and pen select through the reader), or back on. */
  setCustomSelection(on: boolean): void;
}

const UNSELECTABLE_ID = 'lmf-unselectable';
const OUTSIDE = /^\s*(https?|mailto|tel):/i;
const XLINK = 'http://www.w3.org/1999/xlink';

/** The link a click landed in, with its address: an HTML link or image-map area, or an SVG link. */
function closestLink(target: EventTarget | null): { link: Element; href: string } | undefined {
  const element = target as Element | null;
  if (typeof element?.closest !== 'function') return undefined;
  for (let link = element.closest('a, area'); link; link = link.parentElement?.closest('a, area') ?? null) {
    const href = link.getAttribute('href') ?? link.getAttributeNS(XLINK, 'href');
    if (href !== null) return { link, href };
  }
  return undefined;
}

/** A frame view class bound to the viewer's handlers, which it reads afresh at every event. */
export function makeFrameView(events: () => FrameEvents, customSelection: () => boolean): typeof IframeView {
  return class ReaderFrameView extends IframeView implements FrameView {
    override create(): HTMLIFrameElement {
      const frame = super.create();
      frame.setAttribute('sandbox', FRAME_SANDBOX);
      return frame;
    }

    override onLoad(event: Event, promise: { resolve(value: unknown): void; reject(error: unknown): void }): void {
      super.onLoad(event, promise);
      const doc = this.document;
      const win = this.window;
      if (!doc || !win) return;
      const fonts = doc.createElement('style');
      fonts.textContent = readingFontFaces();
      doc.head?.appendChild(fonts);
      this.setCustomSelection(customSelection());

      // Outside addresses open in the system browser, never in the program's window; the engine's own
      // handlers take the book's inside links.
      doc.addEventListener(
        'click',
        (click) => {
          const link = closestLink(click.target);
          if (link && OUTSIDE.test(link.href)) {
            click.preventDefault();
            click.stopPropagation();
            events().onOutsideLink(link.href.trim());
            return;
          }
          if (link) return;
          if (!(win.getSelection()?.isCollapsed ?? true)) return;
          events().onTap(click, this);
        },
        true,
      );
      doc.addEventListener('pointerdown', (press) => events().onPointerKind(press.pointerType, this), true);
      let touchStartX: number | undefined;
      doc.addEventListener('touchstart', (touch) => (touchStartX = touch.changedTouches[0]?.clientX), { passive: true });
      doc.addEventListener('touchend', (touch) => {
        const endX = touch.changedTouches[0]?.clientX;
        if (touchStartX !== undefined && endX !== undefined) events().onTouchMove(touchStartX, endX);
        touchStartX = undefined;
      });
      win.addEventListener('keyup', (key) => events().onKeyUp(key));
    }

    setCustomSelection(on: boolean): void {
      const doc = this.document;
      if (!doc) return;
      const sheet = doc.getElementById(UNSELECTABLE_ID);
      if (on && !sheet) {
        const style = doc.createElement('style');
        style.id = UNSELECTABLE_ID;
        style.textContent = 'body { -webkit-user-select: none; user-select: none; -webkit-touch-callout: none; }';
        doc.head?.appendChild(style);
      } else if (!on) {
        sheet?.remove();
      }
    }
  };
}
