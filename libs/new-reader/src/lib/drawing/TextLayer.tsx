// The Text tool's surface over one page: a tap (or a drag, to set the width) puts the caret in a new box
// at once, a press on a box the user may edit opens it, and Tab or Enter on an empty last line starts the
// next box below, for the answer lines of a worksheet. Nothing is saved until something is typed; each
// pass of typing in a box is one undo step.
import * as React from 'react';
import type { OverlayAnnotation } from '@lumenleaf/data';
import { useDrawingOperations, useDrawingState } from './DrawingSessionProvider';
import { PEN_COLOURS } from './drawingSession';
import { toPagePoint } from './inputRules';
import { TextBoxEditor, type TextBoxEditorHandle, type TextBoxFormats } from './TextBoxEditor';
import { TextFormatBar } from './TextFormatBar';
import { boxAt, boxBelow, boxInView, EMPTY_BOX_HEIGHT, isEmptyText, NEW_BOX_FONT_SIZE, newTextBox, placeBox, previousInReadingOrder } from './textBoxRules';

export interface TextLayerProps {
  pageNumber: number;
  width: number;
  height: number;
  /** CSS pixels per annotation unit. */
  scale: number;
  /** The page's text boxes, with the session's changes. */
  boxes: readonly OverlayAnnotation[];
  canEdit(box: OverlayAnnotation): boolean;
  userId: string;
  bookId: string;
}

/** How far a press may move across before it is a drag that sets the box's width. */
const DRAG_SLOP = 8;
const NO_FORMATS: TextBoxFormats = { bold: false, italic: false, list: false };

interface Press {
  pointerId: number;
  start: { x: number; y: number };
  /** A box was open somewhere when the press began: a press in place only finishes it. */
  closedOne: boolean;
}

export function TextLayer({ pageNumber, width, height, scale, boxes, canEdit, userId, bookId }: TextLayerProps) {
  const session = useDrawingOperations();
  const layer = React.useRef<HTMLDivElement>(null);
  const editor = React.useRef<TextBoxEditorHandle>(null);
  // The box being typed in, as last saved or about to be, the editor's last text and height, and whether
  // the user has changed the box since it opened.
  const working = React.useRef<OverlayAnnotation | undefined>(undefined);
  const lastHtml = React.useRef('');
  const lastHeight = React.useRef(EMPTY_BOX_HEIGHT);
  const changed = React.useRef(false);
  const [open, setOpen] = React.useState<OverlayAnnotation | undefined>();
  const [formats, setFormats] = React.useState<TextBoxFormats>(NO_FORMATS);
  const press = React.useRef<Press | undefined>(undefined);
  const touches = React.useRef(new Set<number>());
  const [preview, setPreview] = React.useState<{ x: number; y: number; width: number; height: number } | undefined>();
  const page = { width: width / scale, height: height / scale };

  /**
   * The box as the editor holds it; nothing when its text is empty. Its height is the one last laid out,
   * or, with `measure`, read from the editor now.
   */
  const readEditor = React.useCallback((measure = false): OverlayAnnotation | null => {
    const box = working.current;
    if (!box || isEmptyText(lastHtml.current)) return null;
    const content = measure ? editor.current?.root() : undefined;
    if (content) lastHeight.current = Math.ceil(content.offsetHeight);
    const rect = { ...box.data.rect, height: Math.max(EMPTY_BOX_HEIGHT, lastHeight.current) };
    return { ...box, clientUpdated: new Date().toISOString(), data: { ...box.data, text: lastHtml.current, rect } };
  }, []);

  const finish = (): OverlayAnnotation | null | undefined => {
    const box = working.current;
    if (!box) return undefined;
    const result = readEditor(true);
    working.current = undefined;
    setOpen(undefined);
    session.dropTextCloser(closer);
    session.endTextEdit(box.id, result);
    return result;
  };
  // One closer for the layer's life, so a press on another page can finish this page's box.
  const finishRef = React.useRef(finish);
  finishRef.current = finish;
  const [closer] = React.useState(() => () => void finishRef.current());

  const openBox = (box: OverlayAnnotation) => {
    working.current = box;
    lastHtml.current = isEmptyText(box.data.text) ? '' : box.data.text;
    lastHeight.current = box.data.rect.height;
    changed.current = false;
    setFormats(NO_FORMATS);
    setOpen(box);
    session.beginTextEdit(box.id);
    session.setTextCloser(closer);
  };
  const openNew = (rect: OverlayAnnotation['data']['rect'], colour = session.getSnapshot().colour, fontSize?: number) =>
    openBox(newTextBox({ author: userId, book: bookId, pageNumber, rect, colour, fontSize }));

  // A box finished by the tool changing or the page going away.
  React.useEffect(() => () => void finishRef.current(), []);

  // A box asked for elsewhere (a double-click with Select) opens here when it is on this page.
  const pendingId = useDrawingState((value) => value.pendingTextId);
  React.useEffect(() => {
    if (!pendingId) return;
    const box = boxes.find((candidate) => candidate.id === pendingId);
    if (!box || !canEdit(box)) return;
    session.clearPendingText();
    finishRef.current();
    openBox(box);
    // Only a new request opens a box.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [pendingId]);

  const onChange = (id: string, html: string) => {
    // A closing editor may still report; only the open box's editor counts.
    if (working.current?.id !== id) return;
    lastHtml.current = html;
    changed.current = true;
    const read = readEditor();
    if (read) {
      working.current = read;
      session.updateText(read);
    }
  };

  // The height follows the text as the layout changes, rather than being read (a layout forced) on every
  // key; a box that grows is kept in view.
  const openId = open?.id;
  React.useEffect(() => {
    const content = editor.current?.root();
    if (!openId || !content || typeof ResizeObserver !== 'function') return;
    const observer = new ResizeObserver(() => {
      const laidOut = Math.ceil(content.offsetHeight);
      if (working.current?.id !== openId || laidOut === lastHeight.current) return;
      lastHeight.current = laidOut;
      if (!changed.current) return;
      const read = readEditor();
      if (read) {
        working.current = read;
        session.updateText(read);
      }
      content.scrollIntoView?.({ block: 'nearest' });
    });
    observer.observe(content);
    return () => observer.disconnect();
  }, [openId, readEditor, session]);

  const next = () => {
    const box = working.current;
    if (!box) return;
    const read = finish() ?? box;
    openNew(boxBelow(read.data.rect, page.height), read.data.fill || session.getSnapshot().colour, read.data.fontSize);
  };
  const previous = () => {
    const box = working.current;
    if (!box) return;
    const now = readEditor() ?? box;
    const candidates = [...boxes.filter((candidate) => candidate.id !== box.id && canEdit(candidate)), now];
    const before = previousInReadingOrder(candidates, box.id);
    if (!before) return;
    finish();
    const fresh = session.itemNow(before.id);
    openBox(fresh && fresh.type === 'OverlayText' && !fresh.deleted ? fresh : before);
  };

  // A size or colour change is saved on the next frame, once the new layout has been measured.
  const restyle = (change: Partial<OverlayAnnotation['data']>) => {
    const box = working.current;
    if (!box) return;
    const restyled = { ...box, data: { ...box.data, ...change } };
    working.current = restyled;
    changed.current = true;
    setOpen(restyled);
    requestAnimationFrame(() => {
      const read = readEditor(true);
      if (read) {
        working.current = read;
        session.updateText(read);
      }
    });
  };

  const pointOf = (event: React.PointerEvent) => toPagePoint({ x: event.clientX, y: event.clientY }, layer.current!.getBoundingClientRect(), { width, height }, scale);

  const onPointerDown = (event: React.PointerEvent<HTMLDivElement>) => {
    if (event.target !== layer.current) return;
    if (event.pointerType === 'mouse' && event.button !== 0) return;
    if (event.pointerType === 'pen') session.markPenSeen();
    if (event.pointerType === 'touch') {
      if (session.getSnapshot().penSeen) return;
      touches.current.add(event.pointerId);
      // A second finger belongs to the reader's pinch zoom.
      if (touches.current.size > 1) {
        press.current = undefined;
        setPreview(undefined);
        return;
      }
    }
    const editingElsewhere = !!session.getSnapshot().editingTextId;
    const closedOne = !!working.current || editingElsewhere;
    if (working.current) finish();
    else if (editingElsewhere) session.closeOpenText();
    event.preventDefault();
    event.currentTarget.setPointerCapture?.(event.pointerId);
    press.current = { pointerId: event.pointerId, start: pointOf(event), closedOne };
  };
  const onPointerMove = (event: React.PointerEvent<HTMLDivElement>) => {
    const current = press.current;
    if (!current || current.pointerId !== event.pointerId) return;
    const point = pointOf(event);
    setPreview(Math.abs(point.x - current.start.x) > DRAG_SLOP ? placeBox(current.start, point, page) : undefined);
  };
  const onPointerEnd = (event: React.PointerEvent<HTMLDivElement>) => {
    touches.current.delete(event.pointerId);
    const current = press.current;
    if (!current || current.pointerId !== event.pointerId) return;
    press.current = undefined;
    setPreview(undefined);
    if (event.type === 'pointercancel') return;
    const end = pointOf(event);
    const hit = boxAt(boxes, current.start);
    if (hit) {
      if (canEdit(hit)) openBox(session.itemNow(hit.id)?.type === 'OverlayText' ? (session.itemNow(hit.id) as OverlayAnnotation) : hit);
      return;
    }
    if (current.closedOne && Math.abs(end.x - current.start.x) <= DRAG_SLOP) return;
    openNew(placeBox(current.start, end, page));
  };
  const onKeyDown = (event: React.KeyboardEvent<HTMLDivElement>) => {
    if (event.target !== layer.current || event.key !== 'Enter') return;
    event.preventDefault();
    const box = layer.current!.getBoundingClientRect();
    const units = height / (box.height || height) / scale;
    openNew(boxInView(-box.top * units, (window.innerHeight - box.top) * units, page));
  };

  // The open box and its format bar are drawn again when they change, not when the page's other boxes
  // do; what they tell goes through `latest`, the handlers of the render now.
  const latest = React.useRef({ onChange, next, previous, finish, restyle });
  latest.current = { onChange, next, previous, finish, restyle };
  const shown = open?.data;
  const openEditor = React.useMemo(() => {
    if (!open || !shown) return null;
    return (
      <>
        <div
          className="lmf-absolute lmf-cursor-text"
          style={{
            left: shown.rect.x * scale,
            top: shown.rect.y * scale,
            width: shown.rect.width,
            transform: `scale(${scale})`,
            transformOrigin: 'top left',
            background: 'rgba(255, 255, 255, 0.6)',
            outline: `${2 / scale}px solid hsl(var(--primary, 209 100% 33%))`,
            outlineOffset: `${3 / scale}px`,
          }}
        >
          <TextBoxEditor
            key={open.id}
            ref={editor}
            boxId={open.id}
            initialHtml={lastHtml.current}
            style={shown}
            onChange={(html) => latest.current.onChange(open.id, html)}
            onTab={(backwards) => working.current?.id === open.id && (backwards ? latest.current.previous() : latest.current.next())}
            onEnterOnEmptyLine={() => working.current?.id === open.id && latest.current.next()}
            onEscape={() => working.current?.id === open.id && latest.current.finish()}
            onBlur={(event) => {
              // The format bar keeps the focus in the text; anything else finishes the box.
              if (layer.current?.contains(event.relatedTarget as Node | null)) return;
              if (working.current?.id === open.id) latest.current.finish();
            }}
            onFormatsChange={setFormats}
          />
        </div>
        <TextFormatBar
          box={{ left: shown.rect.x * scale, top: shown.rect.y * scale, height: shown.rect.height * scale }}
          pageWidth={width}
          formats={formats}
          fontSize={shown.fontSize || NEW_BOX_FONT_SIZE}
          colour={shown.fill || '#000000'}
          colours={PEN_COLOURS}
          onBold={() => editor.current?.bold()}
          onItalic={() => editor.current?.italic()}
          onList={() => editor.current?.toggleList()}
          onFontSize={(fontSize) => latest.current.restyle({ fontSize })}
          onColour={(fill) => latest.current.restyle({ fill })}
        />
      </>
    );
  }, [open, shown, formats, scale, width]);
  return (
    <div
      ref={layer}
      tabIndex={0}
      aria-label={`Page ${pageNumber}. Tap or press Enter to add a text box.`}
      data-text-layer={pageNumber}
      data-testid="text-layer"
      className="lmf-absolute lmf-left-0 lmf-top-0 lmf-z-[180] focus-visible:lmf-outline-none"
      style={{ width, height, cursor: 'text', touchAction: 'none' }}
      onPointerDown={onPointerDown}
      onPointerMove={onPointerMove}
      onPointerUp={onPointerEnd}
      onPointerCancel={onPointerEnd}
      onKeyDown={onKeyDown}
    >
      {preview && (
        <div
          aria-hidden
          className="lmf-pointer-events-none lmf-absolute lmf-border lmf-border-dashed lmf-border-[hsl(var(--primary,209_100%_33%))]"
          style={{ left: preview.x * scale, top: preview.y * scale, width: preview.width * scale, height: preview.height * scale }}
        />
      )}
      {openEditor}
    </div>
  );
}
