// The floating toolbar of drawing mode: tools, colours and widths (or an item's own while one is
// selected), undo and redo, Done and the save status. On a wide window it is a column docked beside the
// pages in view; on a narrow one a row at the bottom with a tray for the styles. It also owns the
// document-wide keys of drawing and keeps the selection in step with the tool.
import { shallowEqual } from 'react-redux';
import * as React from 'react';
import { BoxSelect, Check, Eraser, GripVertical, Highlighter, ImagePlus, MousePointer2, Palette, PenLine, Redo2, Type, Undo2 } from 'lucide-react';
import { useMediaQuery } from '@lumenleaf/common';
import { canEditAnnotation } from '@lumenleaf/data';
import { Button, cn, Tooltip, TooltipContent, TooltipTrigger } from '@lumenleaf/design-system';
import { annotationsActions, annotationsSelectors, authSelectors } from '@lumenleaf/state';
import { HIDE_TOUR_HELP, tourTarget } from '@lumenleaf/tour';
import { usePinnedToolbars, WIDE_TOOLBARS_QUERY } from '../bars/toolbarLayout';
import { useDocumentWithExtras } from '../document/DocumentWithExtrasContext';
import { useReaderDispatch, useReaderSelector } from '../store/hooks';
import { AddResourceDialog } from './AddResourceDialog';
import { AREA_COLOURS, PEN_COLOURS, PEN_WIDTHS, type AreaShape, type AreaStyle, type DrawTool } from './drawingSession';
import { useDrawingState, type DrawingSessionValue } from './DrawingSessionProvider';
import { PEN_LAYER_ATTRIBUTE } from './PenLayer';
import { DOCK_TOP, DOCK_TOP_PINNED, dockLeft, drawingKey, isTyping, PALETTE_WIDTH, rovingIndex, saveStatus } from './paletteRules';
import { areaColourOf, areaStyleOf, colourOf, restyle, styleKind, widthOf, type Restyle } from './selectionRules';
import { useCanAddResource } from './useCanAddResource';
import { useSelectedItem } from './useSelectedItem';

/** The session as the palette shows it: all of it but the items. */
type PaletteSession = Omit<DrawingSessionValue, 'overrides'>;
const withoutItems = ({ overrides: _overrides, ...rest }: DrawingSessionValue): PaletteSession => rest;

/** The tools the palette offers keys and buttons for. */
const OFFERED_TOOLS: readonly DrawTool[] = ['Select', 'Pen', 'Eraser', 'Text', 'Area', 'Lasso'];
const DOCK_INTERVAL_MS = 500;

interface ToolButtonProps {
  label: string;
  tooltip?: string;
  pressed?: boolean;
  disabled?: boolean;
  onClick(): void;
  children: React.ReactNode;
  className?: string;
}

function ToolButton({ label, tooltip, pressed, disabled, onClick, children, className }: ToolButtonProps) {
  return (
    <Tooltip>
      <TooltipTrigger asChild>
        <Button
          type="button"
          variant={pressed ? 'secondary' : 'ghost'}
          size="icon"
          aria-label={label}
          aria-pressed={pressed}
          aria-disabled={disabled || undefined}
          data-palette-button=""
          className={cn('lmf-w-full', disabled && 'lmf-opacity-40', className)}
          onClick={() => !disabled && onClick()}
        >
          {children}
        </Button>
      </TooltipTrigger>
      <TooltipContent side="left" className="lmf-z-[1300]">
        {tooltip ?? label}
      </TooltipContent>
    </Tooltip>
  );
}

/** The selected item's style, or the session's, and how a choice changes it. */
function useStyleControls(session: PaletteSession) {
  const item = useSelectedItem();
  const selecting = session.tool === 'Select' || session.tool === 'Lasso';
  const kind = item ? styleKind(item) : 'none';
  const show = selecting ? kind !== 'none' : true;
  const area = selecting ? kind === 'area' : session.tool === 'Area';
  const widths = selecting ? kind === 'pen' : session.tool !== 'Text';
  const textual = (selecting && kind === 'text') || session.tool === 'Text';
  const current = (selecting ? (area && item ? areaColourOf(item)?.value : item ? colourOf(item) : undefined) : area ? session.areaColour : session.colour)?.toLowerCase();
  const width = selecting ? (item ? widthOf(item) : undefined) : session.width;
  const style = selecting && item ? areaStyleOf(item) : session.areaStyle;
  const shape = selecting && item ? item.type : session.areaShape;
  const write = (change: Restyle) => {
    if (!item) return;
    const next = restyle(item, change);
    if (next !== item) session.writeExternal(item.id, next);
  };
  return {
    show,
    area,
    widths,
    current,
    width,
    style,
    shape,
    swatchLabel: area ? 'highlight' : textual ? 'text' : 'pen',
    pickColour(value: string) {
      const areaColour = AREA_COLOURS.find((colour) => colour.value === value);
      if (selecting) write(areaColour ? { areaColour: value } : { colour: value });
      else if (area) session.setAreaColour(value);
      else session.setColour(value);
    },
    pickWidth(value: number) {
      if (selecting) write({ width: value });
      else session.setWidth(value);
    },
    pickStyle(value: AreaStyle) {
      if (selecting) write({ areaStyle: value, areaColour: (item && areaColourOf(item)?.value) ?? AREA_COLOURS[0].value });
      else session.setAreaStyle(value);
    },
    pickShape(value: AreaShape) {
      if (selecting) write({ areaShape: value });
      else session.setAreaShape(value);
    },
  };
}

function StyleControls({ session, compact }: { session: PaletteSession; compact?: boolean }) {
  const controls = useStyleControls(session);
  if (!controls.show) return null;
  const colours = controls.area ? AREA_COLOURS : PEN_COLOURS;
  const eraser = session.tool === 'Eraser';
  return (
    <div className={cn('lmf-flex lmf-flex-col lmf-gap-1', compact && 'lmf-flex-row lmf-flex-wrap')}>
      <div className={cn('lmf-grid lmf-grid-cols-2 lmf-gap-1', compact && 'lmf-flex')}>
        {colours.map((colour) => (
          <ToolButton
            key={colour.value}
            label={`${colour.label} ${controls.swatchLabel}`}
            pressed={controls.current === colour.value.toLowerCase()}
            onClick={() => controls.pickColour(colour.value)}
          >
            <span className="lmf-block lmf-h-5 lmf-w-5 lmf-rounded-full lmf-border lmf-border-slate-300" style={{ background: colour.value }} aria-hidden />
          </ToolButton>
        ))}
      </div>
      {controls.area ? (
        <div className={cn('lmf-grid lmf-grid-cols-2 lmf-gap-1', compact && 'lmf-flex')}>
          <ToolButton label="Filled" pressed={controls.style === 'filled'} onClick={() => controls.pickStyle('filled')}>
            <span className="lmf-text-xs">Fill</span>
          </ToolButton>
          <ToolButton label="Outline" pressed={controls.style === 'outline'} onClick={() => controls.pickStyle('outline')}>
            <span className="lmf-text-xs">Line</span>
          </ToolButton>
          <ToolButton label="Rectangle" pressed={controls.shape === 'Rectangle'} onClick={() => controls.pickShape('Rectangle')}>
            <span className="lmf-block lmf-h-3 lmf-w-4 lmf-border lmf-border-current" aria-hidden />
          </ToolButton>
          <ToolButton label="Ellipse" pressed={controls.shape === 'Circle'} onClick={() => controls.pickShape('Circle')}>
            <span className="lmf-block lmf-h-3 lmf-w-4 lmf-rounded-full lmf-border lmf-border-current" aria-hidden />
          </ToolButton>
        </div>
      ) : (
        controls.widths && (
          <div className={cn('lmf-grid lmf-grid-cols-3 lmf-gap-1', compact && 'lmf-flex')}>
            {PEN_WIDTHS.map((width) => (
              <ToolButton
                key={width.value}
                label={eraser ? `${{ 2: 'Small', 4: 'Medium', 8: 'Large' }[width.value]} eraser` : `${width.label} line`}
                pressed={controls.width === width.value}
                onClick={() => controls.pickWidth(width.value)}
              >
                <span className="lmf-block lmf-rounded-full lmf-bg-current" style={{ width: 4 + 1.5 * width.value, height: 4 + 1.5 * width.value }} aria-hidden />
              </ToolButton>
            ))}
          </div>
        )
      )}
    </div>
  );
}

/** The document's keys while drawing, unless another handler took the key or the user is typing. */
function useDrawingKeys(session: PaletteSession) {
  const dispatch = useReaderDispatch();
  const selected = useSelectedItem();
  const latest = React.useRef({ session, selected });
  latest.current = { session, selected };
  React.useEffect(() => {
    if (!session.active) return;
    const onKey = (event: KeyboardEvent) => {
      if (event.defaultPrevented || isTyping(event.target)) return;
      const action = drawingKey(event);
      if (!action) return;
      const { session: now, selected: item } = latest.current;
      if (action === 'undo') now.undo();
      else if (action === 'redo') now.redo();
      else if (action === 'done') now.done();
      else if (action === 'delete') {
        if (now.multi.length > 0) {
          now.writeMany(now.multi.map((id) => ({ id, record: null })));
          now.setMulti([]);
        } else if (item) {
          now.writeExternal(item.id, null);
          dispatch(annotationsActions.setSelectedAnnotation(null));
        } else return;
      } else if (OFFERED_TOOLS.includes(action)) now.setTool(now.tool === action ? 'Select' : action);
      else return;
      event.preventDefault();
    };
    document.addEventListener('keydown', onKey);
    return () => document.removeEventListener('keydown', onKey);
  }, [session.active, dispatch]);
}

/** Keeps the store's selection in step with the tool and with items that go away. */
function useSelectionUpkeep(session: PaletteSession) {
  const dispatch = useReaderDispatch();
  const user = useReaderSelector(authSelectors.getUser);
  const selected = useReaderSelector(annotationsSelectors.getSelectedAnnotation);
  const selectedId = selected?.id;
  const drawingPage = useReaderSelector(annotationsSelectors.getCurrentlyDrawing)?.pageNumber;
  const annotations = useReaderSelector(annotationsSelectors.getAnnotations);
  const previous = React.useRef({ tool: session.tool, active: session.active });
  // An item chosen together with the start of drawing on its page (Edit, Show in page) stays chosen.
  const chosenToEdit = !!selected && selected.type !== 'Text' && selected.location?.pageNumber === drawingPage;
  const keepChosen = React.useRef(chosenToEdit);
  keepChosen.current = chosenToEdit;
  React.useEffect(() => {
    const was = previous.current;
    previous.current = { tool: session.tool, active: session.active };
    if (was.tool === session.tool && was.active === session.active) return;
    // The lasso hands back to Select with the selection it has just made.
    if (session.active && was.active && was.tool === 'Lasso' && session.tool === 'Select') return;
    if (session.active && !was.active && session.tool === 'Select' && keepChosen.current) return;
    dispatch(annotationsActions.setSelectedAnnotation(null));
  }, [session.tool, session.active, dispatch]);

  const { itemNow, multi, setMulti } = session;
  // What the palette shows does not hang on the items; only this check, and only with Select.
  const overrides = useDrawingState((value) => (value.active && value.tool === 'Select' ? value.overrides : undefined));
  React.useEffect(() => {
    if (!session.active || session.tool !== 'Select') return;
    if (selectedId) {
      const item = itemNow(selectedId);
      if (!item || item.deleted || !canEditAnnotation(user, item)) dispatch(annotationsActions.setSelectedAnnotation(null));
    }
    if (multi.length > 0) {
      const there = multi.filter((id) => {
        const item = itemNow(id);
        return item && !item.deleted;
      });
      if (there.length <= 1) setMulti([]);
      else if (there.length !== multi.length) setMulti(there);
    }
  }, [session.active, session.tool, selectedId, itemNow, multi, setMulti, overrides, annotations, user, dispatch]);
}

/** The palette's left edge beside the pages in view, measured at most once a frame. */
function useDock(area: HTMLElement | null, enabled: boolean): number | undefined {
  const [left, setLeft] = React.useState<number>();
  const last = React.useRef<number>(undefined);
  React.useEffect(() => {
    if (!area || !enabled) return;
    let frame: number | undefined;
    const measure = () => {
      frame = undefined;
      const box = area.getBoundingClientRect();
      let right: number | undefined;
      for (const layer of document.querySelectorAll(`[${PEN_LAYER_ATTRIBUTE}]`)) {
        const rect = layer.getBoundingClientRect();
        if (rect.bottom <= box.top || rect.top >= box.bottom) continue;
        right = Math.max(right ?? -Infinity, rect.right - box.left);
      }
      const next = dockLeft(right, box.width, last.current);
      if (last.current === undefined || Math.abs(next - last.current) >= 1) {
        last.current = next;
        setLeft(next);
      }
    };
    const request = () => {
      if (frame === undefined) frame = requestAnimationFrame(measure);
    };
    request();
    document.addEventListener('scroll', request, { capture: true, passive: true });
    window.addEventListener('resize', request);
    const timer = setInterval(request, DOCK_INTERVAL_MS);
    return () => {
      if (frame !== undefined) cancelAnimationFrame(frame);
      document.removeEventListener('scroll', request, { capture: true });
      window.removeEventListener('resize', request);
      clearInterval(timer);
    };
  }, [area, enabled]);
  return left;
}

/** One tab stop for the whole palette; arrows, Home and End move between its buttons. */
function useRovingFocus(toolbar: HTMLElement | null, active: boolean) {
  const current = React.useRef(0);
  React.useLayoutEffect(() => {
    if (!toolbar) return;
    const buttons = [...toolbar.querySelectorAll<HTMLElement>('[data-palette-button]')];
    const focused = buttons.findIndex((button) => button.tabIndex === 0);
    if (focused >= 0) current.current = focused;
    else if (current.current >= buttons.length) current.current = 0;
    buttons.forEach((button, index) => (button.tabIndex = index === current.current ? 0 : -1));
  });
  React.useEffect(() => {
    if (!toolbar || !active) return;
    toolbar.querySelector<HTMLElement>('[data-palette-button]')?.focus({ preventScroll: true });
  }, [toolbar, active]);
  return (event: React.KeyboardEvent) => {
    if (!toolbar) return;
    const buttons = [...toolbar.querySelectorAll<HTMLElement>('[data-palette-button]')];
    const index = buttons.indexOf(document.activeElement as HTMLElement);
    const next = rovingIndex(event.key, index < 0 ? current.current : index, buttons.length);
    if (next === undefined) return;
    event.preventDefault();
    event.stopPropagation();
    buttons.forEach((button, at) => (button.tabIndex = at === next ? 0 : -1));
    current.current = next;
    buttons[next]?.focus();
  };
}

function SaveStatusLine({ session }: { session: PaletteSession }) {
  const status = saveStatus(session.unsaved, session.notSaved);
  return (
    <div className="lmf-flex lmf-flex-col lmf-items-center lmf-gap-1 lmf-text-xs" role="status" aria-live="polite">
      <span className={status === 'Not saved' ? 'lmf-font-bold lmf-text-red-600' : 'lmf-text-slate-600'}>{status}</span>
      {status === 'Not saved' && (
        <Button type="button" variant="link" size="sm" className="lmf-h-auto lmf-p-0 lmf-text-xs" onClick={() => void session.retrySaves()}>
          Try again
        </Button>
      )}
    </div>
  );
}

export function DrawingPalette({ area }: { area: HTMLElement | null }) {
  const session = useDrawingState(withoutItems, shallowEqual);
  const wide = useMediaQuery(WIDE_TOOLBARS_QUERY);
  const pinned = usePinnedToolbars();
  const [toolbar, setToolbar] = React.useState<HTMLDivElement | null>(null);
  const [drag, setDrag] = React.useState({ x: 0, y: 0 });
  const [tray, setTray] = React.useState(false);
  const left = useDock(area, session.active && wide);
  const onKeyDown = useRovingFocus(toolbar, session.active);
  useDrawingKeys(session);
  useSelectionUpkeep(session);
  React.useEffect(() => {
    if (!session.active) setDrag({ x: 0, y: 0 });
  }, [session.active]);
  const selectedId = useReaderSelector(annotationsSelectors.getSelectedAnnotation)?.id;
  const canAddResource = useCanAddResource();
  const doc = useDocumentWithExtras();
  const [adding, setAdding] = React.useState(false);
  if (!session.active) return null;

  const toggle = (tool: DrawTool) => session.setTool(session.tool === tool ? 'Select' : tool);
  const selecting = session.tool === 'Select' || session.tool === 'Lasso';
  const hint = selecting && !selectedId ? (session.multi.length > 1 ? `${session.multi.length} selected: group or delete them from their bar.` : 'Tap an item to change or share it.') : undefined;
  const history = (
    <>
      <ToolButton label="Undo (Ctrl+Z)" disabled={!session.canUndo} onClick={session.undo}>
        <Undo2 className="lmf-h-5 lmf-w-5" aria-hidden />
      </ToolButton>
      <ToolButton label="Redo (Ctrl+Shift+Z)" disabled={!session.canRedo} onClick={session.redo}>
        <Redo2 className="lmf-h-5 lmf-w-5" aria-hidden />
      </ToolButton>
    </>
  );
  const pen = (
    <ToolButton label="Pen (P)" pressed={session.tool === 'Pen'} onClick={() => toggle('Pen')}>
      <PenLine className="lmf-h-5 lmf-w-5" aria-hidden />
    </ToolButton>
  );
  const eraser = (
    <ToolButton label="Eraser for pen ink (E)" pressed={session.tool === 'Eraser'} onClick={() => toggle('Eraser')}>
      <Eraser className="lmf-h-5 lmf-w-5" aria-hidden />
    </ToolButton>
  );
  const text = (
    <ToolButton label="Text box (T)" pressed={session.tool === 'Text'} onClick={() => toggle('Text')}>
      <Type className="lmf-h-5 lmf-w-5" aria-hidden />
    </ToolButton>
  );
  const areaTool = (
    <ToolButton label="Area highlight (A)" pressed={session.tool === 'Area'} onClick={() => toggle('Area')}>
      <Highlighter className="lmf-h-5 lmf-w-5" aria-hidden />
    </ToolButton>
  );
  const lasso = (
    <ToolButton label="Select several (L)" tooltip="Select several: drag a box (L)" pressed={session.tool === 'Lasso'} onClick={() => toggle('Lasso')}>
      <BoxSelect className="lmf-h-5 lmf-w-5" aria-hidden />
    </ToolButton>
  );
  const addResource = canAddResource && (
    <ToolButton label="Add resource" tooltip="Add resource: an image or a video" pressed={adding} onClick={() => setAdding(true)}>
      <ImagePlus className="lmf-h-5 lmf-w-5" aria-hidden />
    </ToolButton>
  );
  const resourceDialog = (
    <AddResourceDialog open={adding} onOpenChange={setAdding} pageNumber={Number(doc.location) || 1} onRequest={(request) => session.setPendingItem(request)} />
  );
  const select = (
    <ToolButton label="Select and move items" tooltip="Select and move items (Shift+click to add)" pressed={session.tool === 'Select'} onClick={() => session.setTool('Select')}>
      <MousePointer2 className="lmf-h-5 lmf-w-5" aria-hidden />
    </ToolButton>
  );
  const done = (
    <ToolButton label="Done drawing (Esc)" tooltip="Done (Esc)" onClick={session.done} className="lmf-gap-1">
      <Check className="lmf-h-5 lmf-w-5" aria-hidden />
      {wide && <span>Done</span>}
    </ToolButton>
  );
  const marks = { role: 'toolbar', 'aria-label': 'Drawing tools', [HIDE_TOUR_HELP]: '', ...tourTarget('reader.drawingPalette') };

  if (!wide) {
    if (session.editingTextId) return null;
    return (
      <div className="lmf-pointer-events-none lmf-fixed lmf-inset-x-0 lmf-z-[1200] lmf-flex lmf-flex-col lmf-items-center lmf-gap-2" style={{ bottom: 'calc(16px + env(safe-area-inset-bottom, 0px))' }}>
        <div ref={setToolbar} {...marks} aria-orientation="horizontal" onKeyDown={onKeyDown} className="lmf-pointer-events-auto lmf-flex lmf-flex-col lmf-items-center lmf-gap-2 [&_button]:lmf-h-[34px]">
          {tray && (
            <div className="lmf-flex lmf-max-w-[calc(100vw-16px)] lmf-flex-wrap lmf-gap-1 lmf-rounded-lg lmf-bg-white lmf-p-2 lmf-shadow-lg">
              <StyleControls session={session} compact />
              <div className="lmf-w-10">{select}</div>
              <div className="lmf-w-10">{lasso}</div>
              {addResource && <div className="lmf-w-10">{addResource}</div>}
            </div>
          )}
          <div className="lmf-flex lmf-gap-1 lmf-rounded-lg lmf-bg-white lmf-p-1 lmf-shadow-lg [&_button]:lmf-h-11 [&_button]:lmf-w-10">
            {pen}
            {eraser}
            {text}
            {areaTool}
            <ToolButton label="Pen colour, width and options" pressed={tray} onClick={() => setTray(!tray)}>
              <span className="lmf-relative">
                <Palette className="lmf-h-5 lmf-w-5" aria-hidden />
                <span className="lmf-absolute -lmf-bottom-1 -lmf-right-1 lmf-h-2 lmf-w-2 lmf-rounded-full" style={{ background: session.colour }} aria-hidden />
              </span>
            </ToolButton>
            {history}
            {done}
          </div>
        </div>
        {session.notSaved > 0 && (
          <div className="lmf-pointer-events-auto lmf-rounded lmf-bg-white lmf-px-2 lmf-py-1 lmf-shadow">
            <SaveStatusLine session={session} />
          </div>
        )}
        {resourceDialog}
      </div>
    );
  }

  const onGrip = (event: React.PointerEvent) => {
    const start = { x: event.clientX - drag.x, y: event.clientY - drag.y };
    const move = (each: PointerEvent) => setDrag({ x: each.clientX - start.x, y: each.clientY - start.y });
    const end = () => {
      window.removeEventListener('pointermove', move);
      window.removeEventListener('pointerup', end);
    };
    window.addEventListener('pointermove', move);
    window.addEventListener('pointerup', end);
    event.preventDefault();
  };
  return (
    <div
      ref={setToolbar}
      {...marks}
      aria-orientation="vertical"
      onKeyDown={onKeyDown}
      className="lmf-absolute lmf-z-[1200] lmf-flex lmf-flex-col lmf-gap-1 lmf-rounded-lg lmf-border lmf-bg-white lmf-p-1 lmf-shadow-lg [&_button]:lmf-h-10"
      style={{ width: PALETTE_WIDTH, left: (left ?? 0) + drag.x, top: (pinned ? DOCK_TOP_PINNED : DOCK_TOP) + drag.y, visibility: left === undefined ? 'hidden' : undefined }}
    >
      <div className="lmf-flex lmf-cursor-grab lmf-justify-center lmf-text-slate-400" aria-label="Drag to move" title="Drag to move" onPointerDown={onGrip}>
        <GripVertical className="lmf-h-4 lmf-w-4 lmf-rotate-90" aria-hidden />
      </div>
      <div className="lmf-grid lmf-grid-cols-2 lmf-gap-1">
        {select}
        {lasso}
        {pen}
        {eraser}
        {text}
        {areaTool}
        {addResource}
      </div>
      <div className="lmf-grid lmf-grid-cols-2 lmf-gap-1">{history}</div>
      <hr className="lmf-my-1" />
      <StyleControls session={session} />
      {hint && <p className="lmf-m-0 lmf-px-1 lmf-text-xs lmf-text-slate-600">{hint}</p>}
      {done}
      <SaveStatusLine session={session} />
      {resourceDialog}
    </div>
  );
}
