// The drawing session behind the reader's drawing mode: the tool and pen, the changes shown before the
// server has them (overrides over the store's records), the undo history and the ordered save queue.
// The store itself changes only by the saves' answers, so once every save has settled the store and
// the overrides agree. Kept apart from React so a change is visible synchronously to every caller.
import { lmfLogger } from '@lumenleaf/common';
import { createEmptyAnnotation, newObjectId, type Annotation, type EnhancedAnnotation, type PathAnnotation, type PathPoint } from '@lumenleaf/data';
import { annotationsActions, applicationActions, isConflict, isRefusal, jobsActions, type AppDispatch, type RootState } from '@lumenleaf/state';
import { EMPTY_HISTORY, pushEntry, rekeyHistory, takeRedo, takeUndo, type History, type HistoryChange } from './history';
import { applyOverrides, type Overrides } from './overrides';
import { AnnotationSaveQueue, type SaveQueueTimers } from './saveQueue';
import { appendStroke, eraseAlong, ensureDrawable, joinsDrawing, simplifyStroke, type DrawingRun } from './strokeGeometry';

export type DrawTool = 'Pen' | 'Text' | 'Area' | 'Eraser' | 'Select' | 'Lasso';
export type AreaStyle = 'filled' | 'outline';
export type AreaShape = 'Rectangle' | 'Circle';

export const PEN_COLOURS = [
  { value: '#000000', label: 'Black' },
  { value: '#1d4ed8', label: 'Blue' },
  { value: '#dc2626', label: 'Red' },
  { value: '#15803d', label: 'Green' },
] as const;
export const PEN_WIDTHS = [
  { value: 2, label: 'Thin' },
  { value: 4, label: 'Medium' },
  { value: 8, label: 'Thick' },
] as const;
export const AREA_COLOURS = [
  { value: '#facc15', outline: '#ca8a04', label: 'Yellow' },
  { value: '#4ade80', outline: '#16a34a', label: 'Green' },
  { value: '#60a5fa', outline: '#2563eb', label: 'Blue' },
  { value: '#f472b6', outline: '#db2777', label: 'Pink' },
] as const;

export const SAVE_FAILED_NOTICE = "Your drawing isn't saved yet. It stays on the page and we'll keep trying: check your connection.";
export const SAVE_QUIET_MS = 1_000;

/** A new item to place, or an item to select, on a page once drawing mode is on there. */
export interface PendingItem {
  pageNumber: number;
  record?: EnhancedAnnotation;
  selectId?: string;
}

export interface DrawingSessionState {
  tool: DrawTool;
  colour: string;
  width: number;
  areaColour: string;
  areaStyle: AreaStyle;
  areaShape: AreaShape;
  penSeen: boolean;
  overrides: Overrides;
  history: History;
  unsaved: number;
  notSaved: number;
  multi: readonly string[];
  pendingItem?: PendingItem;
  multiDrag?: { dx: number; dy: number };
  editingTextId?: string;
  pendingTextId?: string;
}

export interface DrawingSessionDeps {
  getState(): RootState;
  dispatch: AppDispatch;
  timers?: SaveQueueTimers;
  now?(): number;
}

type Change = { id: string; next: Annotation | null; believed: Annotation | null | undefined };

export class DrawingSession {
  private state: DrawingSessionState;
  private readonly listeners = new Set<() => void>();
  private readonly queue: AnnotationSaveQueue<Annotation>;
  private run: DrawingRun | undefined;
  private eraseGroup: Map<string, Annotation | null> | undefined;
  private chosePen = false;
  /** Text boxes being typed in: their state when they opened. */
  private readonly textBefore = new Map<string, Annotation | null>();
  private textCloser: (() => void) | undefined;
  /** One copy per record and new id, so the queue, the overrides and the history share one snapshot. */
  private readonly copies = new WeakMap<Annotation, Map<string, Annotation>>();
  private readonly now: () => number;

  constructor(private readonly deps: DrawingSessionDeps) {
    this.now = deps.now ?? Date.now;
    const pen = this.savedPen();
    this.state = {
      tool: 'Select',
      colour: pen.colour ?? '#000000',
      width: pen.width ?? 4,
      areaColour: AREA_COLOURS[0].value,
      areaStyle: 'filled',
      areaShape: 'Rectangle',
      penSeen: false,
      overrides: new Map(),
      history: EMPTY_HISTORY,
      unsaved: 0,
      notSaved: 0,
      multi: [],
    };
    const { dispatch } = deps;
    this.queue = new AnnotationSaveQueue<Annotation>(
      {
        create: (record) => dispatch(annotationsActions.asyncActions.addAnnotation({ ...record, authorID: record.author })).unwrap(),
        update: (record) => dispatch(annotationsActions.asyncActions.updateAnnotation(record)).unwrap(),
        remove: (id) => dispatch(annotationsActions.asyncActions.deleteAnnotation(id)).unwrap(),
      },
      {
        delayMs: SAVE_QUIET_MS,
        getId: (record) => record.id,
        withId: (record, id) => this.withId(record, id),
        newId: newObjectId,
        isRefusal,
        isConflict,
        timers: deps.timers,
        onRekey: (oldId, newId) => this.rekey(oldId, newId),
        onError: (id, error) => {
          lmfLogger.warn('[drawing] save failed', id, error);
          dispatch(jobsActions.addJob({ id: newObjectId(), description: SAVE_FAILED_NOTICE }));
        },
        onPendingChange: (unsaved) => unsaved !== this.state.unsaved && this.update({ unsaved }),
        onFailedChange: (notSaved) => notSaved !== this.state.notSaved && this.update({ notSaved }),
      },
    );
  }

  // Subscription, for React.
  subscribe = (listener: () => void) => {
    this.listeners.add(listener);
    return () => void this.listeners.delete(listener);
  };
  getSnapshot = () => this.state;

  private notifying = false;

  /**
   * The state changes at once for every caller; the views hear of it once a display frame, so an
   * eraser cutting ink on every pointer move does not redraw the page's items on every move.
   */
  private update(change: Partial<DrawingSessionState>) {
    this.state = { ...this.state, ...change };
    if (this.notifying || this.listeners.size === 0) return;
    this.notifying = true;
    const notify = () => {
      this.notifying = false;
      for (const listener of this.listeners) listener();
    };
    if (typeof requestAnimationFrame === 'function' && typeof document !== 'undefined' && document.visibilityState !== 'hidden') requestAnimationFrame(notify);
    else setTimeout(notify, 0);
  }

  private drawing(): boolean {
    return Boolean(this.deps.getState().AnnotationsState.currentlyDrawing);
  }

  private savedPen(): { colour?: string; width?: number } {
    const path = (this.deps.getState().ApplicationState.userPrefs.annoPrefs as Record<string, { stroke?: unknown; strokeWidth?: unknown } | undefined>)?.Path;
    return {
      colour: typeof path?.stroke === 'string' ? path.stroke : undefined,
      width: typeof path?.strokeWidth === 'number' && Number.isFinite(path.strokeWidth) ? path.strokeWidth : undefined,
    };
  }

  private withId(record: Annotation, id: string): Annotation {
    let byId = this.copies.get(record);
    if (!byId) this.copies.set(record, (byId = new Map()));
    let copy = byId.get(id);
    if (!copy) byId.set(id, (copy = { ...record, id } as Annotation));
    return copy;
  }

  private rekey(oldId: string, newId: string) {
    const overrides = new Map(this.state.overrides);
    const record = overrides.get(oldId);
    overrides.delete(oldId);
    if (overrides.has(newId) || record !== undefined) overrides.set(newId, record ? this.withId(record, newId) : null);
    if (this.run?.id === oldId) this.run = { ...this.run, id: newId };
    this.update({ overrides, history: rekeyHistory(this.state.history, oldId, newId, (each, id) => this.withId(each, id)), multi: this.state.multi.map((id) => (id === oldId ? newId : id)) });
  }

  private user() {
    return this.deps.getState().AuthState.user;
  }

  private bookId() {
    return this.deps.getState().ReaderState.readerData.bookId;
  }

  /** The item as the session has it now: its override, else the store's record. */
  itemNow = (id: string): Annotation | null => {
    const { overrides } = this.state;
    if (overrides.has(id)) return overrides.get(id) ?? null;
    return this.deps.getState().AnnotationsState.annotations.find((record) => record.id === id) ?? null;
  };

  /** The one path by which the session changes items. */
  private apply(changes: readonly Change[]) {
    if (changes.length === 0) return;
    const overrides = new Map(this.state.overrides);
    for (const { id, next, believed } of changes) {
      if (believed && !overrides.has(id)) this.queue.track(id, believed);
      overrides.set(id, next);
    }
    this.update({ overrides });
    for (const { id, next } of changes) this.queue.set(id, next);
  }

  private record(entry: readonly HistoryChange[]) {
    this.update({ history: pushEntry(this.state.history, entry) });
  }

  // Tool, colour and width.
  setTool = (tool: DrawTool) => {
    if (!this.drawing()) return;
    this.run = undefined;
    this.update({ tool, multi: [], multiDrag: undefined });
  };

  setColour = (colour: string) => {
    if (!this.drawing()) return;
    this.chosePen = true;
    const tool = this.state.tool === 'Text' ? 'Text' : 'Pen';
    if (tool !== this.state.tool) this.setTool(tool);
    this.update({ colour });
    this.savePen(colour, this.state.width);
  };

  setWidth = (width: number) => {
    if (!this.drawing()) return;
    this.chosePen = true;
    const tool = this.state.tool === 'Eraser' ? 'Eraser' : 'Pen';
    if (tool !== this.state.tool) this.setTool(tool);
    this.update({ width });
    this.savePen(this.state.colour, width);
  };

  private savePen(stroke: string, strokeWidth: number) {
    void this.deps.dispatch(applicationActions.asyncActions.updateAnnoPrefs({ type: 'Path', data: { stroke, strokeWidth } }));
  }

  /** The saved pen preference arrived after the reader opened: taken unless the user chose already. */
  penPreferenceArrived = () => {
    if (this.chosePen) return;
    const { colour, width } = this.savedPen();
    if (colour === undefined && width === undefined) return;
    this.update({ colour: colour ?? this.state.colour, width: width ?? this.state.width });
  };

  setAreaColour = (areaColour: string) => this.drawing() && this.update({ areaColour });
  setAreaStyle = (areaStyle: AreaStyle) => this.drawing() && this.update({ areaStyle });
  setAreaShape = (areaShape: AreaShape) => this.drawing() && this.update({ areaShape });
  markPenSeen = () => !this.state.penSeen && this.update({ penSeen: true });

  // Strokes and erasing.
  commitStroke = (pageNumber: number, points: readonly PathPoint[], startedAt = this.now()) => {
    const user = this.user();
    const book = this.bookId();
    if (!this.drawing() || !user?.id || !book || points.length === 0) return;
    const stroke = ensureDrawable(simplifyStroke(points));
    const { colour, width } = this.state;
    let before: Annotation | null = null;
    if (this.run) {
      const current = this.itemNow(this.run.id);
      if (current?.type === 'Path' && !current.deleted && joinsDrawing(this.run, { page: pageNumber, colour, width, startedAt, first: stroke[0]! }, current.data?.rect)) before = current;
    }
    let base: PathAnnotation;
    if (before) base = before as PathAnnotation;
    else {
      base = createEmptyAnnotation({ type: 'Path', author: user.id, book, color: '#000000', pageNumber, rect: { x: 0, y: 0, width: 0, height: 0 } });
      base = { ...base, data: { ...base.data, stroke: colour, strokeWidth: width } };
    }
    this.run = { id: base.id, page: pageNumber, colour, width, endedAt: this.now() };
    const after = appendStroke(base, stroke);
    this.apply([{ id: base.id, next: after, believed: before }]);
    this.record([{ id: base.id, before, after }]);
  };

  beginErase = () => {
    if (this.drawing()) this.eraseGroup = new Map();
  };

  eraseAt = (pageNumber: number, point: PathPoint, tolerance: number): boolean => {
    const user = this.user();
    const book = this.bookId();
    if (!this.drawing() || !user?.id || !book) return false;
    const onPage = this.deps.getState().AnnotationsState.annotations.filter((record) => record.book === book && record.location?.pageNumber === pageNumber);
    const changes: Change[] = [];
    const steps: HistoryChange[] = [];
    for (const record of applyOverrides(onPage, this.state.overrides, pageNumber, book)) {
      if (record.type !== 'Path' || record.deleted || record.author !== user.id) continue;
      const cut = eraseAlong(record, point, tolerance);
      if (cut === record) continue;
      if (this.eraseGroup && !this.eraseGroup.has(record.id)) this.eraseGroup.set(record.id, record);
      changes.push({ id: record.id, next: cut, believed: record });
      steps.push({ id: record.id, before: record, after: cut });
    }
    this.apply(changes);
    if (!this.eraseGroup) for (const step of steps) this.record([step]);
    return changes.length > 0;
  };

  endErase = () => {
    const group = this.eraseGroup;
    this.eraseGroup = undefined;
    if (!group) return;
    this.record([...group].map(([id, before]) => ({ id, before, after: this.itemNow(id) })));
  };

  // Changes made elsewhere (moves, restyles, shares, deletes).
  writeExternal = (id: string, record: Annotation | null) => this.writeMany([{ id, record }]);

  writeMany = (changes: readonly { id: string; record: Annotation | null }[]) => {
    if (!this.drawing()) return;
    const steps = changes.map(({ id, record }) => ({ id, before: this.itemNow(id), after: record }));
    this.apply(steps.map(({ id, before, after }) => ({ id, next: after, believed: before })));
    this.record(steps);
  };

  // Text boxes, typed in with the text tool.
  beginTextEdit = (id: string) => {
    if (!this.drawing()) return;
    if (!this.textBefore.has(id)) this.textBefore.set(id, this.itemNow(id));
    this.update({ editingTextId: id });
  };

  updateText = (record: Annotation) => {
    if (this.drawing()) this.apply([{ id: record.id, next: record, believed: this.itemNow(record.id) }]);
  };

  endTextEdit = (id: string, record: Annotation | null) => {
    if (!this.drawing()) return;
    const before = this.textBefore.get(id) ?? null;
    this.textBefore.delete(id);
    if (this.state.editingTextId === id) this.update({ editingTextId: undefined });
    const current = this.itemNow(id);
    if (!before && !record) {
      // A box that ends empty is never saved.
      if (current) this.apply([{ id, next: null, believed: current }]);
      return;
    }
    if (record !== current) this.apply([{ id, next: record, believed: current }]);
    if (before !== record) this.record([{ id, before, after: record }]);
  };

  openTextBox = (id: string) => {
    if (!this.drawing()) return;
    this.setTool('Text');
    this.update({ pendingTextId: id });
  };
  clearPendingText = () => this.state.pendingTextId !== undefined && this.update({ pendingTextId: undefined });
  setTextCloser = (closer: () => void) => {
    this.textCloser = closer;
  };
  dropTextCloser = (closer: () => void) => {
    if (this.textCloser === closer) this.textCloser = undefined;
  };
  closeOpenText = () => this.textCloser?.();

  // Selection and placing.
  setMulti = (multi: readonly string[]) => this.update({ multi });
  setMultiDrag = (multiDrag: { dx: number; dy: number } | undefined) => this.update({ multiDrag });
  setPendingItem = (pendingItem: PendingItem | undefined) => this.update({ pendingItem });

  // Undo and redo.
  undo = () => {
    if (!this.drawing()) return;
    const { history, entry } = takeUndo(this.state.history);
    if (!entry) return;
    this.run = undefined;
    this.update({ history });
    this.apply([...entry].reverse().map(({ id, before }) => ({ id, next: before, believed: this.itemNow(id) })));
  };

  redo = () => {
    if (!this.drawing()) return;
    const { history, entry } = takeRedo(this.state.history);
    if (!entry) return;
    this.run = undefined;
    this.update({ history });
    this.apply(entry.map(({ id, after }) => ({ id, next: after, believed: this.itemNow(id) })));
  };

  // Saving and the lifecycle.
  retrySaves = () => this.queue.flush();
  flush = () => this.queue.flush();
  whenIdle = () => this.queue.whenIdle();

  /** Drawing mode has started: a tap picks an item rather than leaving a dot, and the history starts afresh. */
  started = () => {
    this.run = undefined;
    this.eraseGroup = undefined;
    this.update({ tool: 'Select', history: EMPTY_HISTORY, multi: [], multiDrag: undefined });
  };

  done = () => {
    this.eraseGroup = undefined;
    this.run = undefined;
    const { dispatch } = this.deps;
    dispatch(annotationsActions.updateCurrentTool('Select'));
    dispatch(annotationsActions.setSelectedAnnotation(null));
    dispatch(annotationsActions.updateCurrentlyDrawing(null));
    void this.queue.flush();
  };

  /**
   * With drawing mode over, the overrides go once their saves have settled; those still unsaved (failed)
   * stay on the page until a retry saves them.
   */
  settleOverrides = async () => {
    if (this.drawing() || this.state.overrides.size === 0) return;
    await this.queue.flush();
    await this.queue.whenIdle();
    if (this.drawing()) return;
    const unsaved = new Set(this.queue.unsavedIds());
    const kept = new Map([...this.state.overrides].filter(([id]) => unsaved.has(id)));
    if (kept.size !== this.state.overrides.size) this.update({ overrides: kept });
  };
}
