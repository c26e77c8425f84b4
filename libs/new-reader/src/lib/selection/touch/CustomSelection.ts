// The reader's own text selection for touch and pen, where the web view's is turned off: a long press
// selects the word under it, two markers drag its ends (one range a frame, the ends trading places when
// they cross) and a canvas of its own paints it. It runs on a PDF page's text layer or on the book
// frame's body, with its markers and canvas in the reader's document, and takes events as they come,
// raised by the web view or by a script alike.
import { intersectRange } from '../rangeText';
import { characterAt, dropWebKitDuplicates, growToWord, isHTMLElement, isText, rightSnapper, belowSnapper, snapToText, textChildAt, type Box, type Point } from './touchGeometry';

export const HOLD_MS = 500;

export interface CustomSelectionState {
  range: Range;
  startHeight: number;
  endHeight: number;
  /** True while a marker is being dragged. */
  selecting: boolean;
}

export interface CustomSelectionOptions {
  startMarker: HTMLElement;
  endMarker: HTMLElement;
  selectionColor: string;
  /** How far above the finger a dragged marker looks for its text: the marker's size. */
  markerShiftY: number;
  onSelectionChange(state: CustomSelectionState | undefined): void;
  /** What marker and canvas positions are relative to. */
  boundsElement?: Element;
  mapBounds?(element: Element): { left: number; top: number };
  canvasContainer?: Element;
  /** Its box's left and top are added to a dragged marker's pointer position (the book frame's pages). */
  pointerEventsBounds?: Element;
  holdTime?: number;
}

type Ends = 'start' | 'end';

const sameRange = (a: Range, b: Range) => {
  try {
    return a.compareBoundaryPoints(Range.START_TO_START, b) === 0 && a.compareBoundaryPoints(Range.END_TO_END, b) === 0;
  } catch {
    return false;
  }
};

export class CustomSelection {
  readonly element: HTMLElement;
  private readonly options: CustomSelectionOptions;
  private readonly doc: Document;
  /** The reader's window: its timers and frames drive the engine. */
  private readonly win: Window;
  private readonly webkit: boolean;
  private readonly apple: boolean;
  private readonly canvas: HTMLCanvasElement;
  private state: CustomSelectionState | undefined;
  private ended = false;
  private last: Range | undefined;
  private moving: Ends | undefined;
  private offset = { x: 0, y: 0 };
  private hold: number | undefined;
  private frame: number | undefined;
  private lastPoint: Point | undefined;
  private readonly unbind: (() => void)[] = [];

  constructor(element: HTMLElement, options: CustomSelectionOptions) {
    if (!element.ownerDocument) throw new Error('Container does not have an owner document');
    this.element = element;
    this.options = options;
    this.doc = element.ownerDocument;
    const readerDoc = options.startMarker.ownerDocument;
    this.win = readerDoc.defaultView ?? window;
    const agent = this.win.navigator.userAgent;
    this.webkit = agent.includes('WebKit');
    this.apple = /iPad|iPhone|iPod/.test(agent);
    this.canvas = readerDoc.createElement('canvas');
    Object.assign(this.canvas.style, { position: 'absolute', pointerEvents: 'none', zIndex: '1', left: '0px', top: '0px' });
    this.canvas.width = 0;
    this.canvas.height = 0;
    this.canvas.setAttribute('aria-hidden', 'true');
    this.canvas.dataset.touchSelection = '';
    (options.canvasContainer ?? element).appendChild(this.canvas);

    this.listen(element, 'pointerdown', (event) => this.onPress(event));
    this.listen(element, 'pointerup', () => this.cancelHold());
    this.listen(element, 'pointercancel', () => this.cancelHold());
    for (const marker of [options.startMarker, options.endMarker]) {
      this.listen(marker, 'pointerdown', (event) => this.onMarkerDown(event));
      this.listen(marker, 'pointermove', (event) => this.onMarkerMove(event));
      this.listen(marker, 'pointerup', (event) => this.onMarkerUp(event));
    }
    this.clear();
  }

  /** Clears the selection: canvas blank, state none, markers hidden. */
  clear(): void {
    if (this.lastExists()) {
      this.canvas.width = 0;
      this.canvas.height = 0;
      this.setState(() => undefined);
    }
    this.showMarkers(false);
    this.last = undefined;
  }

  destroy(): void {
    this.clear();
    this.cancelPending();
    for (const stop of this.unbind.splice(0)) stop();
    this.ended = true;
  }

  remove(): void {
    this.canvas.remove();
  }

  /**
   * Takes over a press that came before the engine listened (the press that switched the reader to
   * touch): its hold runs on for what is left of the hold time.
   */
  holdFrom(press: PointerEvent, heldMs: number): void {
    this.startHold(press, Math.max(0, (this.options.holdTime ?? HOLD_MS) - heldMs));
  }

  private listen(target: EventTarget, type: string, handler: (event: PointerEvent) => void) {
    const listener = (event: Event) => handler(event as PointerEvent);
    target.addEventListener(type, listener, { passive: false });
    this.unbind.push(() => target.removeEventListener(type, listener));
  }

  private isMarker(node: unknown): boolean {
    const found = node as Node | null;
    if (!found || typeof found.nodeType !== 'number') return false;
    return this.options.startMarker.contains(found) || this.options.endMarker.contains(found);
  }

  private setState(change: (state: CustomSelectionState | undefined) => CustomSelectionState | undefined) {
    if (this.ended) return;
    const next = change(this.state);
    if (next === this.state) return;
    this.state = next;
    this.options.onSelectionChange(next);
  }

  private lastExists(): boolean {
    return !!this.last && this.last.getClientRects().length > 0;
  }

  // Holding

  private onPress(event: PointerEvent) {
    if (this.isMarker(event.target)) return;
    this.startHold(event, this.options.holdTime ?? HOLD_MS);
  }

  private startHold(press: PointerEvent, wait: number) {
    if (this.hold !== undefined) this.win.clearTimeout(this.hold);
    this.hold = this.win.setTimeout(() => {
      this.hold = undefined;
      if (!this.state) this.selectWordAt(press);
    }, wait);
  }

  /** A release before the hold ended: a tap, which clears the selection. */
  private cancelHold() {
    if (this.hold === undefined) return;
    this.win.clearTimeout(this.hold);
    this.hold = undefined;
    this.clear();
  }

  private cancelPending() {
    if (this.hold !== undefined) this.win.clearTimeout(this.hold);
    this.hold = undefined;
    if (this.frame !== undefined) this.win.cancelAnimationFrame(this.frame);
    this.frame = undefined;
  }

  private selectWordAt(press: PointerEvent) {
    try {
      const bounds = this.options.pointerEventsBounds;
      if (bounds) {
        const box = this.boxOf(bounds);
        this.offset = { x: box.left, y: box.top };
      }
      const word = this.wordUnder(press);
      if (!word) return;
      this.moving = undefined;
      this.clear();
      this.apply(word);
    } catch {
      this.clear();
    }
  }

  /** The word under a press, inside the engine's element; none on any failure. */
  private wordUnder(press: PointerEvent): Range | undefined {
    try {
      const pressed = press.target;
      if (!isHTMLElement(pressed) || this.isMarker(pressed)) return undefined;
      const point: Point = { clientX: press.clientX, clientY: press.clientY, pageX: press.pageX, pageY: press.pageY, target: null };
      const target = textChildAt(pressed, point, this.apple);
      if (!isText(target)) return undefined;
      return intersectRange(growToWord(characterAt(target, point, this.apple)), this.element);
    } catch {
      return undefined;
    }
  }

  // Dragging a marker

  private onMarkerDown(event: PointerEvent) {
    this.moving = event.currentTarget === this.options.startMarker ? 'start' : 'end';
  }

  private onMarkerMove(event: PointerEvent) {
    if (!this.moving) return;
    event.preventDefault();
    this.setState((state) => (state && !state.selecting ? { ...state, selecting: true } : state));
    const x = event.clientX + this.offset.x;
    const y = event.clientY + this.offset.y - this.options.markerShiftY;
    this.showMarkers(false);
    const under = this.doc.elementFromPoint(x, y) ?? this.doc.body;
    this.showMarkers(true);
    const point: Point = { clientX: x, clientY: y, pageX: x + (this.doc.defaultView?.scrollX ?? 0), pageY: y + (this.doc.defaultView?.scrollY ?? 0), target: null };
    point.target = under ? textChildAt(under, point, this.apple) : null;
    this.lastPoint = point;
    // One range a frame, from wherever the finger is when the frame comes.
    if (this.frame !== undefined) return;
    this.frame = this.win.requestAnimationFrame(() => {
      this.frame = undefined;
      const range = this.lastPoint && this.rangeTo(this.lastPoint);
      if (range) this.apply(range);
    });
  }

  private onMarkerUp(event: PointerEvent) {
    event.preventDefault();
    this.moving = undefined;
    this.setState((state) => (state?.selecting ? { ...state, selecting: false } : state));
  }

  /** Where a dragged point puts its end: on text the character's start, off it the snapped line's end. */
  private anchorOf(point: Point): { node: Node; offset: number } | undefined {
    const target = point.target;
    if (!target) return undefined;
    if (isText(target)) {
      const character = characterAt(target, point, this.apple);
      return { node: character.startContainer, offset: character.startOffset };
    }
    // The markers may stand in the element: they are no text to snap to.
    const notText = (node: Node) => this.isMarker(node);
    const snapped = snapToText(target, point, rightSnapper, this.element, notText) ?? snapToText(target, point, belowSnapper, this.element, notText);
    if (!snapped || !isText(snapped.target)) return undefined;
    const character = characterAt(snapped.target, snapped, this.apple);
    return { node: character.endContainer, offset: character.endOffset };
  }

  /** The new range from the dragged end and the other, fixed end; the ends trade places when they cross. */
  private rangeTo(point: Point): Range | undefined {
    const last = this.last;
    const anchor = this.anchorOf(point);
    if (!anchor || !last || !this.moving) return undefined;
    const fixed = this.moving === 'start' ? { node: last.endContainer, offset: last.endOffset } : { node: last.startContainer, offset: last.startOffset };
    const range = this.doc.createRange();
    const set = (range: Range, end: Ends, at: { node: Node; offset: number }) => (end === 'start' ? range.setStart(at.node, at.offset) : range.setEnd(at.node, at.offset));
    const other: Ends = this.moving === 'start' ? 'end' : 'start';
    set(range, this.moving, anchor);
    set(range, other, fixed);
    if (range.collapsed) {
      set(range, this.moving, fixed);
      set(range, other, anchor);
      this.moving = other;
    }
    return range;
  }

  // Drawing

  private boxOf(element: Element): { left: number; top: number } {
    return this.options.mapBounds ? this.options.mapBounds(element) : element.getBoundingClientRect();
  }

  private bounds(): { left: number; top: number } {
    return this.options.boundsElement ? this.boxOf(this.options.boundsElement) : { left: 0, top: 0 };
  }

  private apply(range: Range) {
    if (!this.last || !sameRange(range, this.last)) {
      this.alignMarkers(range);
      const heights = this.paint(range);
      this.setState((state) => ({ range, startHeight: heights.start, endHeight: heights.end, selecting: state?.selecting ?? false }));
      this.last = range;
    }
    this.showMarkers(true);
  }

  private alignMarkers(range: Range) {
    const bounds = this.bounds();
    const rects = Array.from(range.getClientRects());
    const whole = range.getBoundingClientRect();
    const first = rects[0] ?? whole;
    const last = rects[rects.length - 1] ?? whole;
    this.place(this.options.startMarker, first.left - bounds.left, first.bottom - bounds.top);
    this.place(this.options.endMarker, last.right - bounds.left, last.bottom - bounds.top);
  }

  private place(marker: HTMLElement, left: number, top: number) {
    marker.style.left = `${left}px`;
    marker.style.top = `${top}px`;
  }

  private showMarkers(shown: boolean) {
    for (const marker of [this.options.startMarker, this.options.endMarker]) {
      marker.style.visibility = shown ? 'visible' : 'hidden';
      marker.style.display = shown ? 'block' : 'none';
    }
  }

  /** Paints the range and gives the heights of its first and last painted rectangles. */
  private paint(range: Range): { start: number; end: number } {
    const bounds = this.bounds();
    const whole = range.getBoundingClientRect();
    const canvas = this.canvas;
    canvas.style.left = `${whole.left - bounds.left}px`;
    canvas.style.top = `${whole.top - bounds.top}px`;
    canvas.width = whole.width;
    canvas.height = whole.height;
    const all = Array.from(range.getClientRects()) as Box[];
    const rects = this.webkit ? dropWebKitDuplicates(all) : all;
    const context = canvas.getContext('2d');
    if (context && rects.length) {
      context.save();
      context.translate(0.5 - whole.left, 0.5 - whole.top);
      context.beginPath();
      for (const rect of rects) context.rect(rect.left, rect.top, rect.width, rect.height);
      context.closePath();
      context.fillStyle = this.options.selectionColor;
      context.fill();
      context.restore();
    }
    return { start: rects[0]?.height ?? 0, end: rects[rects.length - 1]?.height ?? 0 };
  }
}
