// The notes and drawings of the books whose notes were loaded, the reader's drawing tool and the
// notebook's filter ("annotations", key AnnotationsState). Only the latest notes load counts.
import { createSelector, createSlice, original, type PayloadAction } from '@reduxjs/toolkit';
import {
  ensureOkResponse,
  getAllResult,
  getDeltaResult,
  markConflict,
  markRefusal,
  restApi,
  type DeltaAnnotations,
  type Envelope,
  type GetAll,
} from '@lumenleaf/api-client';
import { sentVersion } from '@lumenleaf/data';
import { getReaderAnalyticsContext, recordUsage } from '../core/analyticsContext';
import { createAppThunk, ensureSameToken, tokenOf } from '../core/createAppThunk';
import { mergeChangedList } from '../core/mergeChanges';
import type { RootState } from '../core/storeState';
import { setAnnotationsServerMilliSec } from '../interface/applicationSlice';
import { bulkReadBody, type LoadArguments } from '../library/bulkRead';
import { commentsActions } from './commentsSlice';
import type { Annotation, Comment, Moderation, ToolType } from './noteRecords';

export interface AnnotationFilters {
  types: string;
  users: string[];
}

export interface AnnotationsState {
  annotations: Annotation[];
  selectedAnnotation: Annotation | null;
  /** Combined with `annotations` by readers that want both; nothing here fills it. */
  annotationsUnfiltered: Annotation[];
  loading: boolean;
  loadFailed: boolean;
  loaded: boolean;
  loadRequestId?: string;
  loadedBookIds: string[];
  currentlyDrawing?: { pageNumber: number };
  currentTool: ToolType;
  annotationFilters?: AnnotationFilters;
}

const initialState: AnnotationsState = {
  annotations: [],
  selectedAnnotation: null,
  annotationsUnfiltered: [],
  loading: false,
  loadFailed: false,
  loaded: false,
  loadedBookIds: [],
  currentTool: 'Select',
};

export type NotesLoadState = 'loading' | 'failed' | 'done';

function sameIds(a: readonly string[], b: readonly string[]): boolean {
  if (a.length !== b.length) return false;
  const set = new Set(a);
  return b.every((id) => set.has(id));
}

function analyticsOf(annotation: Annotation) {
  const { color, id, location, type, selectedText, version, options } = annotation;
  return {
    annotation: { color, id, location, type, selectedText, version, options },
    sharedWithOthers: !!annotation.visibleInClouds?.length || !!annotation.visibleToUsers?.length,
  };
}

/** What the annotation layer's create body holds: the note with the wire's names and defaults over it. */
function saveBody(annotation: Annotation) {
  const body: Record<string, unknown> = {
    ...annotation,
    options: annotation.options ?? { status: null, type: null },
    textFormat: 'PLAIN',
    authorID: annotation.author,
    bookID: annotation.book,
    text: annotation.text ?? '',
    version: sentVersion(annotation),
    type: annotation.type ?? 'Text',
  };
  if (annotation.location == null) delete body.location;
  if (annotation.data == null) delete body.data;
  return body;
}

function refused(error: unknown): never {
  throw markRefusal(error);
}

/**
 * A request's answer when the server accepted it, else a failure marked as a refusal where it is one;
 * the transport itself throws for some refusals (a 403 on the native road), so both are caught.
 */
async function accepted(request: () => Promise<Response>): Promise<Response> {
  try {
    return await ensureOkResponse(await request());
  } catch (error) {
    refused(error);
  }
}

const getAnnotations = createAppThunk(
  'annotations/get',
  async (args: Pick<LoadArguments, 'filterBookIds' | 'userEmail'> = {}, { getState, dispatch, requestId }) => {
    const body = bulkReadBody({ annotationOpts: { get: true }, commentOpts: { get: true } }, args);
    const result = await getAllResult<GetAll<Annotation, Comment>>(await restApi.getAll(tokenOf(getState()), body), 'Notes', ['annotations', 'comments']);
    // A per-book read leaves the delta stamps alone: the polls go on from the last full answer, so no
    // change of another book, cloud or tag is skipped.
    if (getState().AnnotationsState.loadRequestId === requestId && result.comments) {
      dispatch(commentsActions.setComments(result.comments));
    }
    return result.annotations ?? [];
  },
);

const getDeltaAnnotations = createAppThunk('annotations/delta', async (_: object = {}, { getState, dispatch }) => {
  const state = getState();
  const token = tokenOf(state);
  const response = await restApi.deltaAnnotations(token, state.ApplicationState.lastPoll.annotationsServerMillisec ?? 0);
  const result = await getDeltaResult<DeltaAnnotations<Annotation>>(response, 'Changes of notes', ['annotation']);
  ensureSameToken(getState, token);
  dispatch(setAnnotationsServerMilliSec(result.serverMillisec));
  return result.annotation ?? [];
});

const addAnnotation = createAppThunk('annotations/add', async (annotation: Annotation, { getState }) => {
  recordUsage('Webapp/AnnotationCreated', () => ({ ...analyticsOf(annotation), ...getReaderAnalyticsContext(getState) }));
  await accepted(() => restApi.addAnnotation(tokenOf(getState()), saveBody(annotation)));
  return annotation;
});

const updateAnnotation = createAppThunk('annotations/update', async (annotation: Annotation, { getState }) => {
  recordUsage('Webapp/AnnotationUpdated', () => ({ ...analyticsOf(annotation), ...getReaderAnalyticsContext(getState) }));
  const body = { ...saveBody(annotation), clientUpdated: new Date().toISOString() };
  await accepted(() => restApi.updateAnnotation(tokenOf(getState()), annotation.id, body));
  return annotation;
});

const deleteAnnotation = createAppThunk('annotations/delete', async (id: string, { getState }) => {
  const stored = getState().AnnotationsState.annotations.find((annotation) => annotation.id === id);
  recordUsage('Webapp/AnnotationDeleted', () => ({
    ...(stored ? analyticsOf(stored) : { annotation: { id } }),
    ...getReaderAnalyticsContext(getState),
  }));
  await accepted(() => restApi.deleteAnnotation(tokenOf(getState()), id));
  return id;
});

export interface ReviewDecision {
  id: string;
  decision: 'approve' | 'reject';
  note?: string;
  /** The note's revision as the reviewer saw it. */
  revision?: number;
}

const reviewAnnotation = createAppThunk('annotations/review', async (review: ReviewDecision, { getState }) => {
  try {
    const body = { decision: review.decision, expectedRevision: review.revision ?? 0, ...(review.note !== undefined ? { note: review.note } : {}) };
    const response = await ensureOkResponse(await restApi.reviewAnnotation(tokenOf(getState()), review.id, body));
    const answer = (await response.json()) as Envelope<Annotation>;
    return answer.result ?? undefined;
  } catch (error) {
    throw markRefusal(markConflict(error));
  }
});

const approveAnnotations = createAppThunk(
  'annotations/approveAll',
  async ({ notes }: { notes: { id: string; revision?: number }[] }, { getState }) => {
    const expectedRevisions: Record<string, number> = {};
    for (const note of notes) expectedRevisions[note.id] = note.revision ?? 0;
    const body = { ids: notes.map((note) => note.id), expectedRevisions, decision: 'approve' as const };
    const response = await accepted(() => restApi.reviewAllAnnotations(tokenOf(getState()), body));
    const answer = (await response.json().catch(() => undefined)) as Envelope<{ approved?: number; skipped?: number }> | undefined;
    return { approved: answer?.result?.approved ?? 0, skipped: answer?.result?.skipped ?? 0 };
  },
);

const setAnnotationFilter = createAppThunk('annotations/setAnnotationFilter', async (filters: AnnotationFilters) => filters);

function replaceStored(state: AnnotationsState, annotation: Annotation): boolean {
  const index = state.annotations.findIndex((stored) => stored.id === annotation.id);
  if (index < 0) return false;
  state.annotations[index] = annotation;
  if (state.selectedAnnotation?.id === annotation.id) state.selectedAnnotation = annotation;
  return true;
}

const slice = createSlice({
  name: 'annotations',
  initialState,
  reducers: {
    setSelectedAnnotation(state, action: PayloadAction<string | null | undefined>) {
      // Every press on a page deselects: with thousands of notes a search through the draft (a proxy made
      // for each note) costs tens of milliseconds, and a deselect of nothing must change nothing.
      const wanted = (action.payload ? original(state.annotations)?.find((annotation) => annotation.id === action.payload) : undefined) ?? null;
      const current = state.selectedAnnotation ? (original(state.selectedAnnotation) ?? null) : null;
      if (wanted !== current) state.selectedAnnotation = wanted;
    },
    updateCurrentTool(state, action: PayloadAction<ToolType>) {
      state.currentTool = action.payload;
    },
    updateCurrentlyDrawing(state, action: PayloadAction<number | null | undefined>) {
      if (action.payload) state.currentlyDrawing = { pageNumber: action.payload };
      else delete state.currentlyDrawing;
    },
    deltaAnnotations(state, action: PayloadAction<Annotation[] | undefined>) {
      state.annotations = mergeChangedList(original(state.annotations) ?? [], action.payload);
    },
    clearAnnotations(state) {
      state.annotations = [];
      state.selectedAnnotation = null;
      delete state.currentlyDrawing;
      state.currentTool = 'Select';
      delete state.annotationFilters;
      state.loaded = false;
      state.loadFailed = false;
      // An answer of a load from before the clear must not bring the old notes back.
      delete state.loadRequestId;
      state.loading = false;
      state.loadedBookIds = [];
    },
  },
  extraReducers: (builder) => {
    builder
      .addCase(getAnnotations.pending, (state, { meta }) => {
        const ids = meta.arg?.filterBookIds ?? [];
        if (!sameIds(ids, state.loadedBookIds)) state.loaded = false;
        state.loadRequestId = meta.requestId;
        state.loadedBookIds = ids;
        state.loading = true;
        state.loadFailed = false;
      })
      .addCase(getAnnotations.fulfilled, (state, { payload, meta }) => {
        if (meta.requestId !== state.loadRequestId) return;
        state.annotations = payload;
        state.loading = false;
        state.loaded = true;
      })
      .addCase(getAnnotations.rejected, (state, { meta }) => {
        if (meta.requestId !== state.loadRequestId) return;
        state.loading = false;
        state.loadFailed = true;
      })
      .addCase(getDeltaAnnotations.fulfilled, (state, { payload }) => {
        state.annotations = mergeChangedList(original(state.annotations) ?? [], payload);
      })
      .addCase(addAnnotation.fulfilled, (state, { payload }) => {
        if (!replaceStored(state, payload)) state.annotations.unshift(payload);
      })
      .addCase(updateAnnotation.fulfilled, (state, { payload }) => {
        replaceStored(state, payload);
      })
      .addCase(deleteAnnotation.fulfilled, (state, { payload }) => {
        state.annotations = state.annotations.filter((annotation) => annotation.id !== payload);
        if (state.selectedAnnotation?.id === payload) state.selectedAnnotation = null;
      })
      .addCase(reviewAnnotation.fulfilled, (state, { payload, meta }) => {
        const moderation = payload?.moderation as Moderation | undefined;
        if (!moderation) return;
        const stored = state.annotations.find((annotation) => annotation.id === meta.arg.id);
        if (stored) stored.moderation = moderation;
        if (state.selectedAnnotation?.id === meta.arg.id) state.selectedAnnotation.moderation = moderation;
      })
      .addCase(setAnnotationFilter.fulfilled, (state, { payload }) => {
        state.annotationFilters = payload;
      });
  },
});

export const annotationsReducer = slice.reducer;
export const annotationsActions = {
  ...slice.actions,
  asyncActions: {
    getAnnotations,
    getDeltaAnnotations,
    addAnnotation,
    updateAnnotation,
    deleteAnnotation,
    reviewAnnotation,
    approveAnnotations,
    setAnnotationFilter,
  },
};

type NotesView = Pick<RootState, 'AnnotationsState' | 'ReaderState'>;
const getAnnotationsList = (state: Pick<RootState, 'AnnotationsState'>) => state.AnnotationsState.annotations;
const readerBookId = (state: Pick<RootState, 'ReaderState'>) => state.ReaderState.readerData.bookId;
const NO_ANNOTATIONS: readonly Annotation[] = Object.freeze([]);

function pageOf(annotation: Annotation): number | undefined {
  const location = annotation.location;
  return location !== null && typeof location === 'object' ? location.pageNumber : undefined;
}

const getAnnotationsByBook = createSelector([getAnnotationsList, readerBookId], (annotations, bookId) =>
  annotations.filter((annotation) => annotation.book === bookId),
);

// One map per list of the book's notes, so a page's list stays the same object until the book's notes change.
const getAnnotationsByPage = createSelector([getAnnotationsByBook], (annotations) => {
  const byPage = new Map<number, Annotation[]>();
  for (const annotation of annotations) {
    const page = pageOf(annotation);
    if (page === undefined) continue;
    const list = byPage.get(page);
    if (list) list.push(annotation);
    else byPage.set(page, [annotation]);
  }
  return byPage;
});

export const annotationsSelectors = {
  getAnnotations: getAnnotationsList,
  getUnfilteredAnnotations: (state: Pick<RootState, 'AnnotationsState'>) => state.AnnotationsState.annotationsUnfiltered,
  getAnnotationsByBook,
  getAnnotationByBookAndPage: (state: NotesView, pageNumber: number): readonly Annotation[] =>
    getAnnotationsByPage(state).get(pageNumber) ?? NO_ANNOTATIONS,
  getAnnotationById: (state: Pick<RootState, 'AnnotationsState'>, id: string) =>
    state.AnnotationsState.annotations.find((annotation) => annotation.id === id),
  getSelectedAnnotation: (state: Pick<RootState, 'AnnotationsState'>) => state.AnnotationsState.selectedAnnotation,
  getCurrentTool: (state: Pick<RootState, 'AnnotationsState'>) => state.AnnotationsState.currentTool,
  getCurrentlyDrawing: (state: Pick<RootState, 'AnnotationsState'>) => state.AnnotationsState.currentlyDrawing,
  getAnnotationFilters: (state: Pick<RootState, 'AnnotationsState'>) => state.AnnotationsState.annotationFilters,
  getLoadState: (state: Pick<RootState, 'AnnotationsState'>): NotesLoadState => {
    const { loading, loadFailed, loaded } = state.AnnotationsState;
    if (loading) return 'loading';
    if (loadFailed) return 'failed';
    return loaded ? 'done' : 'loading';
  },
};
