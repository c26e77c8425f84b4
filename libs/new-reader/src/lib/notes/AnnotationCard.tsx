// The one card for text highlights in PDF and EPUB books. It opens by itself for a new mouse or keyboard
// selection (a snapshot of it: the web view drops its selection as soon as focus enters the note field)
// and for a selected highlight. There is no Save button: a colour pick makes the highlight and the card
// stays on it; Enter, or a click away once a note is typed, makes it and closes. Edits of a highlight are
// saved as they are made, each as the whole record built from the store's latest copy.
import * as React from 'react';
import { BookA, Bookmark, Copy, MessageSquare, Pencil, Square, Trash2, Volume2 } from 'lucide-react';
import { colorOptions, maxDictionaryQueryLength, type Annotation } from '@lumenleaf/data';
import { trackEvent, useIsOnline } from '@lumenleaf/common';
import { cn } from '@lumenleaf/design-system';
import { onCloseRequested } from '@lumenleaf/shell-bridge';
import { annotationsActions, annotationsSelectors, authSelectors, cloudSelectors, usersSelectors } from '@lumenleaf/state';
import { tourTarget, TOUR_UI } from '@lumenleaf/tour';
import { copyText } from '../bars/copyText';
import { skipNextToolbarToggle } from '../bars/toggleGuard';
import { useDocumentWithExtras } from '../document/DocumentWithExtrasContext';
import { epubPageOfCfi } from '../epub/epubPages';
import { useEpubDocument } from '../epub/EpubDocumentContext';
import { useTTS } from '../hooks/useTTS';
import { READ_ALOUD_MODULE } from '../readerView/readAloud/readAloudRules';
import { clearSelection } from '../selection/selectionStream';
import { SELECTION_MARKER_ATTRIBUTE } from '../selection/SelectionStream';
import { getRangeTextContent } from '../selection/rangeText';
import { useTextSelection, type EpubContentsLike } from '../selection/TextSelectionProvider';
import { applicationActions, jobsActions, pdfSelectors, readerSelectors, useReaderDispatch, useReaderSelector, useReaderStore } from '../store/hooks';
import { AUDIENCE_MENU_ATTRIBUTE, AudienceMenu } from './AudienceMenu';
import { AUDIENCE_SAVE_MS, audienceOf, audienceOptions, mayDeleteNote, mayEditNote, offeredDecision, reviewPatch, type Audience, type SharingFields } from './audienceRules';
import { authorName, CARD_WIDTH, cardPlacement, clipboardText, newHighlight, sharingFor, sharingLabel, type Snapshot } from './cardRules';
import { CardComments } from './CardComments';
import { boundingBox, dropDuplicateRects, pdfAnchorOfSelection, screenBoxes } from './highlightAnchors';
import { ModerationPill } from './ModerationPill';
import { useNotes } from './NotesContext';
import { CARD_ELEMENT_ID } from './PDFHighlightsRenderer';
import { TrainerDecision } from './TrainerDecision';
import { usePostComment } from './usePostComment';
import { selectCommentsBySubject } from './useThreads';
import './annotationCard.css';

export const NOTE_SAVE_MS = 1200;
/** The web view finishes a selection a moment after the button comes up. */
const SELECTION_SETTLE_MS = 30;
const COLOURS = Object.entries(colorOptions) as [string, string][];
const FIRST_COLOUR = COLOURS[0]![1];

type Box = { left: number; top: number; width: number; height: number };

interface PendingAudience {
  id: string;
  base: Annotation;
  fields: SharingFields & { moderation?: Annotation['moderation'] };
  timer: ReturnType<typeof setTimeout>;
}

/** The frame element of an EPUB contents, or none once it has gone. */
function frameOf(contents: EpubContentsLike | undefined): HTMLIFrameElement | undefined {
  const frame = contents?.window?.frameElement as HTMLIFrameElement | null | undefined;
  return frame && frame.isConnected ? frame : undefined;
}

function epubBoxes(contents: EpubContentsLike | undefined, cfi: string): { boxes: Box[]; frame: HTMLIFrameElement } | undefined {
  const frame = frameOf(contents);
  if (!frame || !contents?.range) return undefined;
  let range: Range;
  try {
    range = contents.range(cfi);
  } catch {
    return undefined;
  }
  if (!range) return undefined;
  const origin = frame.getBoundingClientRect();
  const rects = dropDuplicateRects(Array.from(range.getClientRects()).map((rect) => ({ x: rect.left, y: rect.top, width: rect.width, height: rect.height })));
  const boxes = rects.map((rect) => ({ left: origin.left + rect.x, top: origin.top + rect.y, width: rect.width, height: rect.height }));
  return boxes.length ? { boxes, frame } : undefined;
}

function isShownHighlight(annotation: Annotation | undefined, bookType: string): annotation is Annotation {
  if (!annotation || (annotation.type !== undefined && annotation.type !== 'Text')) return false;
  if (bookType === 'PDF') return Array.isArray((annotation.data as { rects?: unknown } | undefined)?.rects) && ((annotation.data as { rects: unknown[] }).rects.length ?? 0) > 0;
  if (bookType === 'EPUB') return typeof annotation.location?.range === 'string';
  return false;
}

export function AnnotationCard() {
  const dispatch = useReaderDispatch();
  const store = useReaderStore();
  const { type: bookType } = useDocumentWithExtras();
  const user = useReaderSelector(authSelectors.getUser);
  const userId = user?.id ?? undefined;
  const { bookId, cloudId: rawCloudId } = useReaderSelector(readerSelectors.getReaderData);
  const cloudId = rawCloudId || undefined;
  const scale = useReaderSelector(pdfSelectors.getPDFData).scale || 1;
  const clouds = useReaderSelector(cloudSelectors.getClouds);
  const people = useReaderSelector(usersSelectors.getUsers);
  const annotations = useReaderSelector(annotationsSelectors.getAnnotations);
  const selected = useReaderSelector(annotationsSelectors.getSelectedAnnotation);
  const { epubContents, selectionState, customTextSelection } = useTextSelection();
  const epub = useEpubDocument();
  const commentsBySubject = useReaderSelector(selectCommentsBySubject);
  const { openThread } = useNotes();
  const postComment = usePostComment();

  const [snapshot, setSnapshot] = React.useState<Snapshot>();
  const [editing, setEditing] = React.useState(false);
  const [note, setNote] = React.useState('');
  const [color, setColor] = React.useState(FIRST_COLOUR);
  const [audience, setAudience] = React.useState<Audience>('private');
  const [armed, setArmed] = React.useState(false);
  const [commentsOpen, setCommentsOpen] = React.useState(false);
  const [madeId, setMadeId] = React.useState<string>();
  const [decision, setDecision] = React.useState<{ id: string; status: 'Approved' | 'Rejected'; note?: string }>();
  const [, redraw] = React.useReducer((count: number) => count + 1, 0);
  const pendingAudience = React.useRef<PendingAudience | undefined>(undefined);
  const lastSent = React.useRef<{ id: string; text: string } | undefined>(undefined);
  const lastSaved = React.useRef('');
  /** The save of the highlight a colour pick made, until it is back in the store. */
  const madeSave = React.useRef<Promise<unknown> | undefined>(undefined);
  /** The highlight this card's colour pick made, whose form stays as the user left it. */
  const handedOver = React.useRef<string | undefined>(undefined);
  const card = React.useRef<HTMLDivElement>(null);
  /** What had focus before the card took it. */
  const focusBefore = React.useRef<HTMLElement | undefined>(undefined);
  const cardHeight = React.useRef<number | undefined>(undefined);

  const cloud = cloudId ? clouds[cloudId] : undefined;
  const cloudList = React.useMemo(() => Object.values(clouds), [clouds]);
  const fresh = selected ? annotations.find((annotation) => annotation.id === selected.id) : undefined;
  const shown = !snapshot && isShownHighlight(fresh, bookType) ? fresh : undefined;
  const open = !!snapshot || !!shown;

  const resetForm = React.useCallback(() => {
    setNote('');
    setColor(FIRST_COLOUR);
    setAudience('private');
    setEditing(false);
    setArmed(false);
  }, []);

  const clearAllSelections = React.useCallback(() => {
    selectionState?.clearSelection();
    clearSelection(window);
    const frameWindow = epubContents?.window;
    if (frameWindow) clearSelection(frameWindow);
  }, [epubContents, selectionState]);

  // Saving the highlight shown: the store's copy, the text last sent (a save built from an older copy must
  // still carry it), a pending audience change (sent with it, as two whole-record saves could land in
  // either order), then the change.
  const persistEdit = React.useCallback(
    (change: Partial<Annotation>, target?: Annotation) => {
      const base = target ?? (selected ? store.getState().AnnotationsState.annotations.find((annotation) => annotation.id === selected.id) : undefined);
      if (!base) return undefined;
      const sent = lastSent.current?.id === base.id ? { text: lastSent.current.text } : {};
      const pending = pendingAudience.current?.id === base.id ? pendingAudience.current : undefined;
      if (pending) {
        clearTimeout(pending.timer);
        pendingAudience.current = undefined;
      }
      const now = new Date().toISOString();
      const record = { ...base, ...sent, ...(pending?.fields ?? {}), ...change, updated: now, clientUpdated: now } as Annotation;
      if (typeof change.text === 'string') lastSent.current = { id: base.id, text: change.text };
      return dispatch(annotationsActions.asyncActions.updateAnnotation(record));
    },
    [dispatch, selected, store],
  );

  const flushAudience = React.useCallback(() => {
    const pending = pendingAudience.current;
    if (!pending) return undefined;
    clearTimeout(pending.timer);
    pendingAudience.current = undefined;
    const current = store.getState().AnnotationsState.annotations.find((annotation) => annotation.id === pending.id) ?? pending.base;
    const sent = lastSent.current?.id === pending.id ? { text: lastSent.current.text } : {};
    const now = new Date().toISOString();
    return dispatch(annotationsActions.asyncActions.updateAnnotation({ ...current, ...sent, ...pending.fields, updated: now, clientUpdated: now } as Annotation));
  }, [dispatch, store]);

  const make = React.useCallback(
    (withColor: string, byPick: boolean) => {
      if (!snapshot || !userId || !bookId) return undefined;
      const record = newHighlight({ snapshot, color: withColor, note, audience, author: userId, book: bookId, cloudId });
      const saved = Promise.resolve(dispatch(annotationsActions.asyncActions.addAnnotation(record)));
      clearAllSelections();
      if (byPick) {
        madeSave.current = saved;
        setMadeId(record.id);
        lastSaved.current = record.text ?? '';
      } else {
        setSnapshot(undefined);
        resetForm();
      }
      return saved;
    },
    [snapshot, userId, bookId, note, audience, cloudId, dispatch, clearAllSelections, resetForm],
  );

  // Gives what it sent, so that a close of the window waits for it.
  const closeCard = React.useCallback((): Promise<unknown> | undefined => {
    if (snapshot && madeId) {
      // Closed before the highlight the pick made was back: a note typed meanwhile follows it.
      const text = note.trim();
      const added = madeSave.current;
      setSnapshot(undefined);
      setMadeId(undefined);
      dispatch(annotationsActions.setSelectedAnnotation(''));
      resetForm();
      if (!text || !added) return added;
      return added.then(() => {
        const made = store.getState().AnnotationsState.annotations.find((annotation) => annotation.id === madeId);
        return made && (made.text ?? '') !== text ? persistEdit({ text }, made) : undefined;
      });
    }
    if (snapshot && note.trim()) return make(color, false);
    if (snapshot) {
      clearAllSelections();
      setSnapshot(undefined);
      resetForm();
      return undefined;
    }
    if (!shown) return undefined;
    const saves: unknown[] = [];
    if (editing && note.trim() !== lastSaved.current && mayEditNote(user, shown)) saves.push(persistEdit({ text: note.trim() }, shown));
    saves.push(flushAudience());
    dispatch(annotationsActions.setSelectedAnnotation(''));
    // Opened again, even the highlight this card made shows its own values, not the emptied form.
    handedOver.current = undefined;
    resetForm();
    return Promise.allSettled(saves);
  }, [snapshot, madeId, note, color, shown, editing, user, store, make, clearAllSelections, resetForm, persistEdit, flushAudience, dispatch]);
  const closeRef = React.useRef(closeCard);
  closeRef.current = closeCard;

  // Taking new selections: the web view's on pointer-up and key-up in the page, or in the book frame's
  // document; the touch engine's as it settles.
  const takeRange = React.useCallback(
    (range: Range, anchorNode: Node | null, contents?: EpubContentsLike) => {
      const text = getRangeTextContent(range).trim();
      if (!text) return;
      let next: Snapshot | undefined;
      if (contents) {
        let cfi: string | undefined;
        try {
          cfi = contents.cfiFromRange?.(range);
        } catch {
          cfi = undefined;
        }
        const frame = frameOf(contents);
        if (!cfi || !frame) return;
        const page = epubPageOfCfi(epub?.book as never, cfi);
        next = { text, pageNumber: page ? page - 1 : 0, rects: [], reference: frame, cfi };
      } else {
        const anchor = pdfAnchorOfSelection(range, anchorNode, store.getState().PDFState.scale);
        if (!anchor) return;
        next = { text, pageNumber: anchor.pageNumber, rects: anchor.rects, reference: anchor.reference };
      }
      setSnapshot((before) => {
        if (before?.text !== next.text) resetForm();
        return next;
      });
      setMadeId(undefined);
      if (store.getState().AnnotationsState.selectedAnnotation) dispatch(annotationsActions.setSelectedAnnotation(''));
    },
    [epub, store, dispatch, resetForm],
  );
  const takeSelection = React.useCallback(
    (win: Window, contents?: EpubContentsLike) => {
      const selection = win.getSelection();
      if (!selection || selection.isCollapsed || selection.rangeCount === 0) return;
      takeRange(selection.getRangeAt(0), selection.anchorNode, contents);
    },
    [takeRange],
  );

  const touchRange = customTextSelection && selectionState && !selectionState.selecting ? selectionState.nativeRange : undefined;
  const touchText = touchRange ? selectionState?.selectedText : undefined;
  React.useEffect(() => {
    if (!touchRange || !touchText || (bookType !== 'PDF' && bookType !== 'EPUB')) return;
    takeRange(touchRange, touchRange.startContainer, bookType === 'EPUB' ? epubContents : undefined);
    // A settled touch selection is taken once; the contents it lies in come with it.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [touchRange, touchText, bookType, takeRange]);

  React.useEffect(() => {
    if (bookType !== 'PDF' && bookType !== 'EPUB') return;
    const target: Document | undefined = bookType === 'EPUB' ? epubContents?.document : document;
    const win = bookType === 'EPUB' ? epubContents?.window : window;
    if (!target || !win) return;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const onUp = (event: Event) => {
      if (event instanceof KeyboardEvent && event.key === 'Escape') return;
      if (event.target instanceof Node && card.current?.contains(event.target)) return;
      clearTimeout(timer);
      timer = setTimeout(() => takeSelection(win, bookType === 'EPUB' ? epubContents : undefined), SELECTION_SETTLE_MS);
    };
    target.addEventListener('pointerup', onUp);
    target.addEventListener('keyup', onUp);
    return () => {
      clearTimeout(timer);
      target.removeEventListener('pointerup', onUp);
      target.removeEventListener('keyup', onUp);
    };
  }, [bookType, epubContents, takeSelection]);

  // Opening a highlight: its own values, unless it is the one just made from this card by a colour pick.
  const shownId = shown?.id;
  React.useEffect(() => {
    if (!shownId || handedOver.current === shownId) return;
    handedOver.current = undefined;
    const highlight = store.getState().AnnotationsState.annotations.find((annotation) => annotation.id === shownId);
    if (!highlight) return;
    setArmed(false);
    setCommentsOpen(false);
    setDecision((made) => (made?.id === shownId ? made : undefined));
    setEditing(false);
    setNote(highlight.text ?? '');
    lastSaved.current = highlight.text ?? '';
    setColor(highlight.color ?? FIRST_COLOUR);
    setAudience(audienceOf(highlight, cloudId));
    const frame = requestAnimationFrame(() => {
      const had = document.activeElement;
      if (!card.current?.contains(had)) focusBefore.current = had instanceof HTMLElement && had !== document.body ? had : undefined;
      card.current?.focus({ preventScroll: true });
    });
    return () => cancelAnimationFrame(frame);
  }, [shownId, cloudId, store]);

  // Closed, the card gives focus back to where it was taken from, unless the user has put it elsewhere.
  React.useEffect(() => {
    if (open) return;
    const back = focusBefore.current;
    focusBefore.current = undefined;
    const now = document.activeElement;
    if (back?.isConnected && (!now || now === document.body)) back.focus({ preventScroll: true });
  }, [open]);

  // Hand-over from the new selection to the highlight it made, with what changed while it was saved.
  React.useEffect(() => {
    if (!madeId) return;
    const made = annotations.find((annotation) => annotation.id === madeId);
    if (!made) return;
    if (selected?.id !== madeId) {
      dispatch(annotationsActions.setSelectedAnnotation(madeId));
      return;
    }
    handedOver.current = made.id;
    setSnapshot(undefined);
    setMadeId(undefined);
    setEditing(true);
    const change: Partial<Annotation> = {};
    if (note.trim() !== (made.text ?? '')) change.text = note.trim();
    if (color.toLowerCase() !== (made.color ?? '').toLowerCase()) change.color = color;
    if (audience !== audienceOf(made, cloudId)) Object.assign(change, sharingFor(made, audience, cloudId), reviewPatch(made, audience, cloudId, user?.role === 'Student') ? { moderation: { status: 'Pending' } } : {});
    if (typeof change.text === 'string') lastSaved.current = change.text;
    if (Object.keys(change).length) persistEdit(change, made);
  }, [madeId, annotations, selected, note, color, audience, cloudId, user, dispatch, persistEdit]);

  // Note autosave while editing a highlight the user may edit.
  React.useEffect(() => {
    if (!shown || !editing || !mayEditNote(user, shown)) return;
    const timer = setTimeout(() => {
      const text = note.trim();
      if (text === lastSaved.current) return;
      lastSaved.current = text;
      persistEdit({ text });
    }, NOTE_SAVE_MS);
    return () => clearTimeout(timer);
  }, [note, editing, shown, user, persistEdit]);

  // A pending audience change goes at once when the card moves to another highlight.
  React.useEffect(
    () => () => {
      void flushAudience();
    },
    [shownId, flushAudience],
  );

  // Leaving: a press outside (seen before other handlers), Escape, the page hidden or the window closed.
  React.useEffect(() => {
    if (!open) return;
    const docs = [document, bookType === 'EPUB' ? epubContents?.document : undefined].filter((doc): doc is Document => !!doc);
    const onPress = (event: Event) => {
      const target = event.target as Element | null;
      if (target instanceof Node && card.current?.contains(target)) return;
      if (target?.closest?.(`[${TOUR_UI}], [${AUDIENCE_MENU_ATTRIBUTE}], [${SELECTION_MARKER_ATTRIBUTE}]`)) return;
      skipNextToolbarToggle();
      void closeRef.current();
    };
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') void closeRef.current();
    };
    const again = () => redraw();
    for (const doc of docs) {
      doc.addEventListener('pointerdown', onPress, true);
      doc.addEventListener('keydown', onKey);
      doc.addEventListener('selectionchange', again);
    }
    window.addEventListener('scroll', again, true);
    window.addEventListener('resize', again);
    return () => {
      for (const doc of docs) {
        doc.removeEventListener('pointerdown', onPress, true);
        doc.removeEventListener('keydown', onKey);
        doc.removeEventListener('selectionchange', again);
      }
      window.removeEventListener('scroll', again, true);
      window.removeEventListener('resize', again);
    };
  }, [open, bookType, epubContents]);

  React.useEffect(() => {
    const close = () => closeRef.current();
    const stop = onCloseRequested(close);
    return () => {
      stop();
      close();
    };
  }, []);

  // Where the card is drawn: measured on every render from the reference the text sits on.
  const measure = (): { reference?: Element; boxes?: Box[] } => {
    if (snapshot?.cfi !== undefined || (shown && bookType === 'EPUB')) {
      const measured = epubBoxes(epubContents, snapshot?.cfi ?? (shown?.location?.range as string));
      return { reference: measured?.frame, boxes: measured?.boxes };
    }
    if (snapshot) {
      const reference = snapshot.reference.isConnected ? snapshot.reference : undefined;
      return { reference, boxes: reference ? screenBoxes(snapshot.rects, reference.getBoundingClientRect(), scale) : undefined };
    }
    if (shown) {
      const reference = document.querySelector(`[data-pagenumber="${shown.location?.pageNumber ?? ''}"] .textLayer`) ?? undefined;
      const rects = (shown.data as { rects?: [] } | undefined)?.rects ?? [];
      return { reference, boxes: reference ? screenBoxes(rects, reference.getBoundingClientRect(), scale) : undefined };
    }
    return {};
  };
  const measureRef = React.useRef(measure);
  measureRef.current = measure;
  const { reference, boxes } = measure();
  const anchor = boxes ? boundingBox(boxes) : undefined;
  let visible = open && !!reference && !!anchor;
  if (visible && reference && anchor && bookType === 'EPUB') {
    const view = (reference.closest('.epub-container') ?? reference.parentElement)?.getBoundingClientRect();
    if (view && (anchor.right < view.left || anchor.left > view.right)) visible = false;
  }

  // While open the card follows its text: pages glide when a strip opens, a book opened at a highlight is
  // still being laid out.
  const referenceKey = React.useRef('');
  React.useEffect(() => {
    if (!open) return;
    let frame = requestAnimationFrame(function follow() {
      // Looked up afresh: a page's text layer may appear, or be replaced, after the card opened.
      const box = measureRef.current().reference?.getBoundingClientRect();
      const key = box ? `${box.left}:${box.top}:${box.width}` : 'none';
      if (key !== referenceKey.current) {
        referenceKey.current = key;
        redraw();
      }
      frame = requestAnimationFrame(follow);
    });
    return () => cancelAnimationFrame(frame);
  });

  React.useLayoutEffect(() => {
    if (card.current) cardHeight.current = card.current.getBoundingClientRect().height;
  });

  const online = useIsOnline();
  if (!visible || !anchor) return null;

  const isNew = !!snapshot;
  const place = cardPlacement(anchor, { width: window.innerWidth, height: window.innerHeight }, cardHeight.current);
  const isStudent = user?.role === 'Student' && !(cloud?.admins ?? []).includes(userId ?? '');
  const cloudHasTeachers = (cloud?.admins ?? []).some((id) => id !== userId);
  const mine = !!shown && shown.author === userId;
  const canEdit = !!shown && mayEditNote(user, shown);
  const authorIsAdmin = !!shown && (cloud?.admins ?? []).includes(shown.author);
  const canRemove = !!shown && (mine || (!authorIsAdmin && mayDeleteNote(user, shown, cloudList)));
  const offered = shown ? offeredDecision(user, shown, cloudList) : undefined;
  const madeDecision = decision && shown && decision.id === shown.id ? decision : undefined;
  const quote = snapshot?.text ?? shown?.selectedText ?? '';
  const mayListen = Array.isArray(user?.permissions) && user.permissions.includes(READ_ALOUD_MODULE);
  const showForm = isNew || editing;
  const liveText = customTextSelection ? selectionState?.selectedText : (bookType === 'EPUB' ? epubContents?.window : window)?.getSelection()?.toString().trim();
  const drawOwnBoxes = isNew && liveText !== snapshot?.text;
  const defineUsable = !!liveText && !!selectionState?.selectedText && liveText.length < maxDictionaryQueryLength;

  const onColour = (value: string) => {
    setColor(value);
    if (shown) persistEdit({ color: value });
    else if (isNew && !madeId) make(value, true);
  };

  const onAudience = (next: Audience) => {
    setAudience(next);
    if (!shown) return;
    if (pendingAudience.current) clearTimeout(pendingAudience.current.timer);
    const fields = { ...sharingFor(shown, next, cloudId), ...(reviewPatch(shown, next, cloudId, isStudent) ? { moderation: { status: 'Pending' } } : {}) };
    pendingAudience.current = { id: shown.id, base: shown, fields, timer: setTimeout(flushAudience, AUDIENCE_SAVE_MS) };
  };

  const onCopy = () => {
    trackEvent('Webapp/CopyBookTextClicked');
    void copyText(clipboardText(quote));
    dispatch(jobsActions.addJob({ id: `copy-text-${Date.now()}`, description: 'Copied to Clipboard' }));
    closeCard();
  };

  const shownComments = shown ? (commentsBySubject.get(shown.id) ?? []) : [];
  const onComments = () => {
    if (!shown) return;
    if (bookType === 'EPUB') {
      setCommentsOpen(!commentsOpen);
      return;
    }
    const page = Number(shown.location?.pageNumber ?? 0);
    void closeCard();
    if (page > 0) openThread(page, shown.id);
  };

  const onDelete = () => {
    if (!shown) return;
    if (!armed) {
      setArmed(true);
      return;
    }
    void dispatch(annotationsActions.asyncActions.deleteAnnotation(shown.id));
    dispatch(annotationsActions.setSelectedAnnotation(''));
    resetForm();
  };

  const keepSelection = (event: React.PointerEvent | React.MouseEvent) => {
    if (!(event.target instanceof HTMLTextAreaElement)) event.preventDefault();
  };

  const barColour = shown?.color ?? FIRST_COLOUR;
  const style: React.CSSProperties =
    place.kind === 'sheet'
      ? { position: 'fixed', left: 0, right: 0, bottom: 0, maxHeight: '80vh', zIndex: 1050, paddingBottom: 'calc(12px + env(safe-area-inset-bottom))' }
      : { position: 'fixed', left: place.left, top: place.top, width: CARD_WIDTH, maxHeight: 'calc(100vh - 16px)', zIndex: 1050 };

  return (
    <>
      {drawOwnBoxes &&
        boxes?.map((box, index) => (
          <div key={index} aria-hidden style={{ position: 'fixed', ...box, zIndex: 1040, opacity: 0.4, borderRadius: 2, background: color, pointerEvents: 'none' }} />
        ))}
      <div
        ref={card}
        id={CARD_ELEMENT_ID}
        role="dialog"
        aria-label={isNew ? 'Highlight the selected text' : 'Highlight and note'}
        tabIndex={-1}
        data-note-id={shown?.id ?? ''}
        data-hide-tour-help=""
        {...tourTarget('reader.annotationCard')}
        style={style}
        className={cn(
          'lumenleaf-ui lmf-flex lmf-flex-col lmf-gap-2 lmf-overflow-y-auto lmf-border lmf-border-slate-200 lmf-bg-white lmf-text-sm lmf-shadow-[0_1px_2px_rgba(15,23,42,0.08),0_8px_24px_rgba(15,23,42,0.16)] focus:lmf-outline-none motion-safe:lmf-animate-[lmf-card-in_0.14s_ease-out]',
          place.kind === 'sheet' ? 'lmf-rounded-t-2xl lmf-p-3' : 'lmf-rounded-xl lmf-p-2.5',
        )}
        onPointerDown={keepSelection}
        onMouseDown={keepSelection}
        onClick={(event) => event.stopPropagation()}
      >
        {!showForm && shown && (
          <div className="lmf-flex lmf-flex-col lmf-gap-1.5">
            <div className="lmf-h-1 lmf-rounded" style={{ background: barColour }} />
            {shown.text ? <p className="lmf-max-h-[132px] lmf-overflow-y-auto lmf-whitespace-pre-wrap lmf-break-all">{shown.text}</p> : <p className="lmf-italic lmf-text-slate-400">No note</p>}
            <p className="lmf-text-xs lmf-text-slate-500">
              {authorName(shown.author, userId, people)} · {sharingLabel(shown, audienceOf(shown, cloudId), cloudId, cloud?.name)}
            </p>
            <ModerationPill annotation={madeDecision ? { moderation: { status: madeDecision.status, note: madeDecision.note } } : shown} mine={mine} reviewer={!mine && (cloud?.admins ?? []).includes(userId ?? '')} />
            {offered && !madeDecision && (
              <TrainerDecision annotationId={shown.id} revision={shown.revision} status={offered} onDecided={(status, feedback) => setDecision({ id: shown.id, status, note: feedback })} />
            )}
          </div>
        )}
        {showForm && (
          <div className="lmf-flex lmf-flex-col lmf-gap-2">
            <textarea
              value={note}
              onChange={(event) => setNote(event.target.value)}
              onKeyDown={(event) => {
                if (event.key === 'Enter' && !event.shiftKey && !event.nativeEvent.isComposing) {
                  event.preventDefault();
                  closeCard();
                }
              }}
              autoFocus={editing && !isNew}
              rows={Math.min(4, Math.max(1, note.split('\n').length))}
              maxLength={2000}
              placeholder="Add a note…"
              aria-label="Note"
              className="lmf-w-full lmf-resize-none lmf-rounded-lg lmf-border lmf-border-slate-300 lmf-p-2"
              {...tourTarget('reader.noteText')}
            />
            <div className="lmf-flex lmf-items-center lmf-justify-between lmf-gap-2">
              <div role="group" aria-label={isNew ? 'Pick a colour to highlight' : 'Highlight colour'} className="lmf-flex" {...tourTarget('reader.noteColours')}>
                {COLOURS.map(([name, value]) => (
                  <button
                    key={name}
                    type="button"
                    aria-label={`Highlight ${name}`}
                    aria-pressed={!isNew ? value.toLowerCase() === color.toLowerCase() : undefined}
                    onClick={() => onColour(value)}
                    className="lmf-flex lmf-h-7 lmf-w-7 lmf-items-center lmf-justify-center"
                  >
                    <span className={cn('lmf-block lmf-h-5 lmf-w-5 lmf-rounded-full', !isNew && value.toLowerCase() === color.toLowerCase() && 'lmf-ring-2 lmf-ring-slate-700 lmf-ring-offset-1')} style={{ background: value }} />
                  </button>
                ))}
              </div>
              <div {...tourTarget('reader.noteAudience')}>
                <AudienceMenu value={audience} options={audienceOptions(cloudHasTeachers, audience, cloudId)} onChange={onAudience} subject="this note" />
              </div>
            </div>
            {audience === 'class' && isStudent && <p className="lmf-text-xs lmf-font-semibold lmf-text-amber-700">Your teacher reviews this before the cloud sees it.</p>}
          </div>
        )}
        {shown && bookType === 'EPUB' && commentsOpen && (
          <CardComments
            annotationId={shown.id}
            comments={shownComments}
            userId={userId}
            nameOf={(id) => authorName(id, userId, people)}
            onSend={(text) => postComment(shown.id, text)}
          />
        )}
        <div role="group" aria-label="Actions" className="lmf-flex lmf-items-center lmf-gap-1">
          {shown && canEdit && (
            <ActionButton
              name={editing ? 'Done editing' : 'Edit'}
              onClick={() => {
                if (editing && note.trim() !== lastSaved.current) {
                  lastSaved.current = note.trim();
                  persistEdit({ text: note.trim() });
                }
                setEditing(!editing);
                setArmed(false);
              }}
            >
              <Pencil className="lmf-h-[18px] lmf-w-[18px]" aria-hidden />
            </ActionButton>
          )}
          {shown && (
            <ActionButton name={commentsOpen ? 'Hide comments' : `Comments (${shownComments.length})`} onClick={onComments} className="lmf-relative">
              <MessageSquare className="lmf-h-[18px] lmf-w-[18px]" aria-hidden />
              {shownComments.length > 0 && (
                <span aria-hidden className="lmf-absolute lmf-right-0.5 lmf-top-0.5 lmf-h-3.5 lmf-min-w-3.5 lmf-rounded-full lmf-bg-[hsl(var(--notes-accent,var(--primary,209_100%_33%)))] lmf-px-0.5 lmf-text-[10px] lmf-font-bold lmf-leading-[14px] lmf-text-white">
                  {shownComments.length}
                </span>
              )}
            </ActionButton>
          )}
          {isNew && (
            // The dictionary looks up the live selection: once focus went into the note field it is gone.
            <ActionButton
              name={defineUsable ? 'Define' : 'Define (select a short phrase)'}
              disabled={!defineUsable}
              onClick={() => dispatch(applicationActions.updateApplication(online ? { dictionaryPopoverOpen: true } : { offlineModalOpen: true }))}
            >
              <BookA className="lmf-h-[18px] lmf-w-[18px]" aria-hidden />
            </ActionButton>
          )}
          {isNew && (
            <ActionButton name="Bookmark this page" onClick={() => dispatch(applicationActions.updateApplication({ bookmarkModalOpen: true }))}>
              <Bookmark className="lmf-h-[18px] lmf-w-[18px]" aria-hidden />
            </ActionButton>
          )}
          <ActionButton name="Copy text" onClick={onCopy}>
            <Copy className="lmf-h-[18px] lmf-w-[18px]" aria-hidden />
          </ActionButton>
          {mayListen && <ListenButton text={quote} page={bookType === 'PDF' ? (snapshot?.pageNumber ?? shown?.location?.pageNumber) : undefined} />}
          {shown && canRemove && (
            <span className="lmf-ml-auto lmf-flex lmf-items-center lmf-gap-1">
              {armed && <span className="lmf-text-xs lmf-font-bold lmf-text-red-700">{mine ? 'Delete?' : "Remove student's note?"}</span>}
              <ActionButton
                name={mine ? (armed ? 'Yes, delete this highlight' : 'Delete') : armed ? "Yes, remove this student's note" : "Remove student's note"}
                onClick={onDelete}
                className={armed ? 'lmf-bg-red-600 lmf-text-white hover:lmf-bg-red-700' : undefined}
              >
                <Trash2 className="lmf-h-[18px] lmf-w-[18px]" aria-hidden />
              </ActionButton>
            </span>
          )}
        </div>
      </div>
    </>
  );
}

/** Reads the quote aloud; it lives only while the card shows, so Listen ends when the card goes. */
function ListenButton({ text, page }: { text: string; page?: number }) {
  const { handleListen, handleStopAudio, playingAudio } = useTTS({ text, page });
  if (playingAudio)
    return (
      <ActionButton name="Stop listening" onClick={handleStopAudio}>
        <Square className="lmf-h-[18px] lmf-w-[18px]" aria-hidden />
      </ActionButton>
    );
  return (
    <ActionButton name="Listen" onClick={() => handleListen?.()}>
      <Volume2 className="lmf-h-[18px] lmf-w-[18px]" aria-hidden />
    </ActionButton>
  );
}

function ActionButton({ name, onClick, children, className, disabled }: { name: string; onClick(): void; children: React.ReactNode; className?: string; disabled?: boolean }) {
  return (
    <button type="button" aria-label={name} title={name} onClick={onClick} disabled={disabled} className={cn('lmf-inline-flex lmf-h-[34px] lmf-w-[34px] lmf-items-center lmf-justify-center lmf-rounded-lg lmf-text-slate-700 hover:lmf-bg-slate-100 disabled:lmf-opacity-40', className)}>
      {children}
    </button>
  );
}
