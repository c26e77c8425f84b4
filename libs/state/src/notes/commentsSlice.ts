// Comments on notes ("comment", key CommentsState).
import { createSlice, original, type PayloadAction } from '@reduxjs/toolkit';
import { checkedLists, ensureOkResponse, markRefusal, restApi, type Envelope, type GetAll } from '@lumenleaf/api-client';
import { storeCommentToReaderComment } from '@lumenleaf/data';
import { getReaderAnalyticsContext, recordUsage } from '../core/analyticsContext';
import { createAppThunk, tokenOf } from '../core/createAppThunk';
import { mergeChangedList } from '../core/mergeChanges';
import type { RootState } from '../core/storeState';
import { bulkReadBody, wantedOpts, type LoadArguments } from '../library/bulkRead';
import type { Comment } from './noteRecords';

export interface CommentsState {
  comments: Comment[];
  /** The comments load whose answer counts: a sign-out, or a later load, drops an older answer. */
  loadRequestId?: string;
}

const initialState: CommentsState = { comments: [] };

/** What a usage event may say of a comment: never its text, only its length. */
function analyticsOf(comment: Pick<Comment, 'subjectType' | 'subjectId' | 'text' | 'id'>) {
  return { comment: { subjectType: comment.subjectType, subjectId: comment.subjectId, length: comment.text?.length ?? 0, id: comment.id } };
}

function refused(error: unknown): never {
  throw markRefusal(error);
}

const getComments = createAppThunk('comment/get', async (args: LoadArguments = {}, { getState }) => {
  const body = bulkReadBody({ commentOpts: wantedOpts('updated', args) }, args);
  const response = await restApi.getAll(tokenOf(getState()), body);
  if (!response.ok) throw new Error(`Comments couldn't be loaded (${response.status})`);
  const answer = (await response.json()) as Envelope<GetAll<never, Comment>>;
  return checkedLists<GetAll<never, Comment>>(answer?.result, 'Comments', ['comments'], 'empty-if-stamped').comments ?? [];
});

const addComment = createAppThunk('comment/add', async (comment: Comment, { getState }) => {
  recordUsage('Webapp/CommentCreated', () => ({ ...analyticsOf(comment), ...getReaderAnalyticsContext(getState) }));
  await ensureOkResponse(await restApi.addComment(tokenOf(getState()), storeCommentToReaderComment(comment))).catch(refused);
  return comment;
});

const updateComment = createAppThunk('comment/update', async (comment: Comment, { getState }) => {
  recordUsage('Webapp/CommentUpdated', () => ({ ...analyticsOf(comment), ...getReaderAnalyticsContext(getState) }));
  await ensureOkResponse(await restApi.updateComment(tokenOf(getState()), comment.id, storeCommentToReaderComment(comment))).catch(refused);
  return comment;
});

const deleteComment = createAppThunk('comment/delete', async (id: string, { getState }) => {
  const stored = getState().CommentsState.comments.find((comment) => comment.id === id);
  recordUsage('Webapp/CommentDeleted', () => ({ ...analyticsOf(stored ?? { id }), ...getReaderAnalyticsContext(getState) }));
  await ensureOkResponse(await restApi.deleteComment(tokenOf(getState()), id)).catch(refused);
  return id;
});

const slice = createSlice({
  name: 'comment',
  initialState,
  reducers: {
    setComments(state, action: PayloadAction<Comment[]>) {
      state.comments = action.payload;
    },
    clearComments() {
      return initialState;
    },
    deltaComments(state, action: PayloadAction<Comment[] | undefined>) {
      state.comments = mergeChangedList(original(state.comments) ?? [], action.payload);
    },
  },
  extraReducers: (builder) => {
    builder
      .addCase(getComments.pending, (state, { meta }) => {
        state.loadRequestId = meta.requestId;
      })
      .addCase(getComments.fulfilled, (state, { payload, meta }) => {
        if (meta.requestId === state.loadRequestId) state.comments = payload;
      })
      .addCase(addComment.fulfilled, (state, { payload }) => {
        state.comments.push(payload);
      })
      .addCase(updateComment.fulfilled, (state, { payload }) => {
        const index = state.comments.findIndex((comment) => comment.id === payload.id);
        if (index >= 0) state.comments[index] = payload;
      })
      .addCase(deleteComment.fulfilled, (state, { payload }) => {
        state.comments = state.comments.filter((comment) => comment.id !== payload);
      });
  },
});

export const commentsReducer = slice.reducer;
export const commentsActions = { ...slice.actions, asyncActions: { getComments, addComment, updateComment, deleteComment } };
export const commentsSelectors = {
  getComments: (state: Pick<RootState, 'CommentsState'>) => state.CommentsState.comments,
};
