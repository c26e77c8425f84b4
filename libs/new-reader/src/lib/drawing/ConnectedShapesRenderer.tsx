// A PDF page's enhanced items over its text layer, drawn by the annotation stage, with the drawing
// session's changes laid over the store's records. While drawing mode is on the current tool's layer
// lies over the page, and with Select the stage is editable: an item is picked up, moved and resized,
// Shift or Ctrl+click selects several, and a drag of one of those moves them all. Every save goes
// through the session while drawing (undoable, in order), else straight to the store.
import { shallowEqual } from 'react-redux';
import * as React from 'react';
import { AnnotationStage, grabRect, mediaRatioOf } from '@lumenleaf/annotations';
import { canEditAnnotation, type EnhancedAnnotation } from '@lumenleaf/data';
import { annotationsActions, annotationsSelectors, authSelectors } from '@lumenleaf/state';
import { filterAnnoByOptions } from '../notes/annotationFilter';
import { CSS_PIXELS_PER_POINT } from '../pdf/gridLayout';
import { readerSelectors, useReaderDispatch, useReaderSelector } from '../store/hooks';
import { useOptionalDrawingOperations, useOptionalDrawingState, type DrawingSessionValue } from './DrawingSessionProvider';
import { useSteady } from './useSteady';
import { moveBy } from './groupRules';
import { ItemBar } from './ItemBar';
import { MultiSelection } from './MultiSelection';
import { placeResource } from './resourceRules';
import { useSelectedItem } from './useSelectedItem';
import { applyOverrides } from './overrides';
import { ToolLayer } from './ToolLayer';
import { useCUDChangeManager } from './useCUDChangeManager';

export interface ConnectedShapesRendererProps {
  pageNumber: number;
  /** The page cell's rendered size in CSS pixels. */
  width: number;
  height: number;
  /** The engine's view scale. */
  v: number;
}

/** What of the session a page shows besides its items. */
type PageView = Pick<DrawingSessionValue, 'active' | 'tool' | 'multiDrag' | 'editingTextId' | 'pendingItem'> & { multi?: readonly string[] };
const NO_SESSION: PageView = { active: false, tool: 'Select' };
const ICON_SIZE = 50;
const idOf = (record: EnhancedAnnotation) => record.id;

function inside(rect: { x: number; y: number; width: number; height: number }, point: { x: number; y: number }) {
  return point.x >= rect.x && point.x <= rect.x + rect.width && point.y >= rect.y && point.y <= rect.y + rect.height;
}

export function ConnectedShapesRenderer({ pageNumber, width, height, v }: ConnectedShapesRendererProps) {
  const dispatch = useReaderDispatch();
  const user = useReaderSelector(authSelectors.getUser);
  const { bookId, viewState } = useReaderSelector(readerSelectors.getReaderData);
  const onPage = useReaderSelector((state) => annotationsSelectors.getAnnotationByBookAndPage(state, pageNumber));
  const selected = useReaderSelector(annotationsSelectors.getSelectedAnnotation);
  const session = useOptionalDrawingOperations();
  const { active, tool, multi, multiDrag, editingTextId, pendingItem: pending } = useOptionalDrawingState<PageView>(
    ({ active, tool, multi, multiDrag, editingTextId, pendingItem }) => ({ active, tool, multi, multiDrag, editingTextId, pendingItem }),
    NO_SESSION,
    shallowEqual,
  );
  // The page's records with the session's changes: the page renders again only when one of its own changes.
  const laid = useOptionalDrawingState((value) => applyOverrides(onPage, value.overrides, pageNumber, bookId ?? ''), onPage, shallowEqual);
  const { annotationFilter, annotationFilterUsers } = viewState;
  const scale = (v || 1) * CSS_PIXELS_PER_POINT;

  const items = React.useMemo(() => {
    const filtering = annotationFilter !== undefined && annotationFilterUsers !== undefined;
    return laid.filter(
      (annotation): annotation is EnhancedAnnotation =>
        annotation.book === bookId &&
        annotation.type !== 'Text' &&
        !annotation.deleted &&
        // While drawing the user always sees what they draw.
        (!filtering || filterAnnoByOptions(annotation, annotationFilter, annotationFilterUsers) !== undefined || (active && annotation.author === user?.id)),
    );
  }, [laid, bookId, annotationFilter, annotationFilterUsers, active, user?.id]);

  const moved = React.useMemo(() => {
    if (!multiDrag || !multi?.length) return items;
    const together = new Set(multi);
    return items.map((item) => (together.has(item.id) ? moveBy(item, multiDrag.dx, multiDrag.dy) : item));
  }, [items, multi, multiDrag]);
  // The box being typed in is the text layer's to show; the stage stays as it is while it changes.
  const shown = useSteady(
    React.useMemo(() => (editingTextId ? moved.filter((item) => item.id !== editingTextId) : moved), [moved, editingTextId]),
    shallowEqual,
  );

  const mayEdit = React.useCallback((annotation: EnhancedAnnotation) => canEditAnnotation(user, annotation), [user]);

  // Every record leaves in the same form; who made it and its tags are set on a create only, so a
  // teacher's move of a student's item stays the student's, and tags set elsewhere survive a move.
  const normalise = React.useCallback(
    (record: EnhancedAnnotation, create: boolean): EnhancedAnnotation => {
      let data = record.data;
      if ((record.type === 'HTML' || record.type === 'Media') && record.data.variant === 'Icon') data = { ...record.data, rect: { ...record.data.rect, width: ICON_SIZE, height: ICON_SIZE } } as typeof data;
      const common = { ...record, data, color: '#000000', bookType: 'PDF' as const, selectedText: '', location: { pageNumber }, book: bookId ?? record.book };
      return (create ? { ...common, author: user?.id ?? record.author, authorID: user?.id ?? record.author, tags: [], version: '3' } : common) as EnhancedAnnotation;
    },
    [pageNumber, bookId, user?.id],
  );

  const activeRef = React.useRef(active);
  activeRef.current = active;
  const manager = useCUDChangeManager<EnhancedAnnotation>({
    getObjectId: idOf,
    state: shown,
    onCreate: (record) => {
      const saved = normalise(record, true);
      if (activeRef.current) return void session?.writeExternal(saved.id, saved);
      return dispatch(annotationsActions.asyncActions.addAnnotation(saved)).unwrap();
    },
    onUpdate: (record) => {
      const saved = normalise(record, false);
      if (activeRef.current) return void session?.writeExternal(saved.id, saved);
      return dispatch(annotationsActions.asyncActions.updateAnnotation(saved)).unwrap();
    },
    onDelete: (id) => {
      if (activeRef.current) return void session?.writeExternal(id, null);
      return dispatch(annotationsActions.asyncActions.deleteAnnotation(id)).unwrap();
    },
  });

  const editable = active && tool === 'Select';
  // Whatever the stage still buffers is saved when it stops being editable or goes away.
  React.useEffect(() => () => manager.saveChanges(), [editable, manager]);

  const onChange = React.useCallback(
    (record: EnhancedAnnotation) => {
      manager.handleUpdate(record);
      manager.saveChanges();
    },
    [manager],
  );
  const onSelect = React.useCallback((id: string) => dispatch(annotationsActions.setSelectedAnnotation(id)), [dispatch]);
  const selectedItem = useSelectedItem();

  // An item Add resource asked for: placed after the current tick, so the palette's clearing of the
  // selection as drawing mode starts comes first; selected once the store holds it.
  const [toSelect, setToSelect] = React.useState<string | undefined>();
  React.useEffect(() => {
    if (!active || !pending || pending.pageNumber !== pageNumber) return;
    const timer = setTimeout(() => {
      const now = session;
      if (!now || now.getSnapshot().pendingItem !== pending) return;
      now.setPendingItem(undefined);
      now.setTool('Select');
      let id = pending.selectId;
      if (pending.record) {
        const record = pending.record;
        const ratio = record.type === 'Media' ? mediaRatioOf(record.data) : undefined;
        const rect = placeResource(record, { width: width / scale, height: height / scale }, ratio);
        const placed = normalise({ ...record, data: { ...record.data, rect } } as EnhancedAnnotation, true);
        now.writeExternal(placed.id, placed);
        id = placed.id;
      }
      if (!id) return;
      if (onPage.some((item) => item.id === id)) dispatch(annotationsActions.setSelectedAnnotation(id));
      else setToSelect(id);
    }, 0);
    return () => clearTimeout(timer);
  }, [active, pending, session, pageNumber, width, height, scale, normalise, onPage, dispatch]);
  React.useEffect(() => {
    if (!toSelect || !onPage.some((item) => item.id === toSelect)) return;
    setToSelect(undefined);
    dispatch(annotationsActions.setSelectedAnnotation(toSelect));
  }, [toSelect, onPage, dispatch]);

  const stageBox = React.useRef<HTMLDivElement>(null);
  const toUnits = (clientX: number, clientY: number) => {
    const box = stageBox.current!.getBoundingClientRect();
    return { x: ((clientX - box.left) * (width / (box.width || width))) / scale, y: ((clientY - box.top) * (height / (box.height || height))) / scale };
  };
  const grabOf = (item: EnhancedAnnotation) => grabRect(item.type, item.data.rect, item.data as { variant?: string });

  // A double-click on one of the user's text boxes types in it rather than moving it.
  const onDoubleClickCapture = (event: React.MouseEvent) => {
    if (!editable || !session || !(event.target as Element).closest('[data-annotation-id]')) return;
    const point = toUnits(event.clientX, event.clientY);
    const box = items.find((item) => item.type === 'OverlayText' && mayEdit(item) && inside(item.data.rect, point));
    if (!box) return;
    event.stopPropagation();
    event.preventDefault();
    dispatch(annotationsActions.setSelectedAnnotation(null));
    session.openTextBox(box.id);
  };

  // Presses with Select, taken before the stage sees them: several items selected together.
  const onPressCapture = (event: React.PointerEvent) => {
    if (!editable || !session || !user?.id) return;
    const target = event.target as Element;
    const onFrame = target.closest('[data-annotation-id]') !== null;
    const together = session.getSnapshot().multi;
    if (!(event.shiftKey || event.ctrlKey || event.metaKey)) {
      if (together.length === 0 || target.closest('[role="toolbar"]')) return;
      const point = toUnits(event.clientX, event.clientY);
      const grabbed = onFrame && items.some((item) => together.includes(item.id) && inside(grabOf(item), point));
      if (!grabbed) {
        session.setMulti([]);
        return;
      }
      event.stopPropagation();
      event.preventDefault();
      dragTogether(event, point);
      return;
    }
    if (!onFrame) return;
    const point = toUnits(event.clientX, event.clientY);
    const hits = items.filter((item) => mayEdit(item) && inside(grabOf(item), point));
    if (hits.length === 0) return;
    const area = (item: EnhancedAnnotation) => item.data.rect.width * item.data.rect.height;
    const hit = hits.reduce((smallest, item) => (area(item) < area(smallest) ? item : smallest));
    event.stopPropagation();
    event.preventDefault();
    const base = together.length > 0 ? together : selected?.id ? [selected.id] : [];
    const next = base.includes(hit.id) ? base.filter((id) => id !== hit.id) : [...base, hit.id];
    if (next.length >= 2) {
      session.setMulti(next);
      dispatch(annotationsActions.setSelectedAnnotation(null));
    } else {
      session.setMulti([]);
      dispatch(annotationsActions.setSelectedAnnotation(next[0] ?? null));
    }
  };

  const dragTogether = (press: React.PointerEvent, start: { x: number; y: number }) => {
    const pointerId = press.pointerId;
    let offset = { dx: 0, dy: 0 };
    const move = (event: PointerEvent) => {
      if (event.pointerId !== pointerId) return;
      const point = toUnits(event.clientX, event.clientY);
      offset = { dx: point.x - start.x, dy: point.y - start.y };
      session?.setMultiDrag(offset);
    };
    const end = (event: PointerEvent) => {
      if (event.pointerId !== pointerId) return;
      window.removeEventListener('pointermove', move);
      window.removeEventListener('pointerup', end);
      window.removeEventListener('pointercancel', end);
      const current = session;
      current?.setMultiDrag(undefined);
      if (!current || event.type === 'pointercancel' || Math.hypot(offset.dx, offset.dy) < 1) return;
      const changes = current
        .getSnapshot()
        .multi
        .map((id) => current.itemNow(id))
        .filter((item): item is EnhancedAnnotation => Boolean(item) && !item!.deleted && item!.type !== 'Text')
        .map((item) => ({ id: item.id, record: normalise(moveBy(item, offset.dx, offset.dy), false) }));
      current.writeMany(changes);
    };
    window.addEventListener('pointermove', move);
    window.addEventListener('pointerup', end);
    window.addEventListener('pointercancel', end);
  };

  if (!user?.id || !bookId) return null;
  return (
    <>
      <div ref={stageBox} className="lmf-pointer-events-none lmf-absolute lmf-left-0 lmf-top-0 lmf-z-[200]" style={{ width, height }} onPointerDownCapture={onPressCapture} onDoubleClickCapture={onDoubleClickCapture}>
        <AnnotationStage
          annotations={manager.localState}
          width={width}
          height={height}
          s={scale}
          editable={editable}
          selectedAnnotationId={editable ? (selected?.id ?? null) : null}
          onSelectedAnnotationChange={onSelect}
          onAnnotationChange={onChange}
          canEditAnnotation={mayEdit}
        />
        {editable && selectedItem && selectedItem.location?.pageNumber === pageNumber && selectedItem.type !== 'Text' && (
          <ItemBar item={selectedItem as EnhancedAnnotation} scale={scale} pageWidth={width} />
        )}
        {editable && <MultiSelection pageNumber={pageNumber} scale={scale} pageWidth={width} />}
      </div>
      {active && <ToolLayer tool={tool} pageNumber={pageNumber} width={width} height={height} scale={scale} items={items} canEdit={mayEdit} userId={user.id} bookId={bookId} />}
    </>
  );
}
