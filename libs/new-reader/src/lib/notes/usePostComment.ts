// Posting a comment on a note as the signed-in user, for the page strips, the highlight card and the
// older Annotations sheet (which sends the text exactly as typed). The promise fails when the server
// refused it (offline it is queued, which counts as sent), so the screen can give the text back.
import * as React from 'react';
import { newNoteComment, noteCommentAsTyped } from '@lumenleaf/data';
import { authSelectors, commentsActions } from '@lumenleaf/state';
import { useReaderDispatch, useReaderSelector } from '../store/hooks';

export function usePostComment({ asTyped = false }: { asTyped?: boolean } = {}): (annotationId: string, text: string) => Promise<void> {
  const dispatch = useReaderDispatch();
  const userId = useReaderSelector(authSelectors.getUser).id ?? undefined;
  return React.useCallback(
    async (annotationId: string, text: string) => {
      const comment = (asTyped ? noteCommentAsTyped : newNoteComment)(userId, annotationId, text);
      if (!comment) return;
      const result = await dispatch(commentsActions.asyncActions.addComment(comment));
      if ('error' in result && result.error) throw new Error(result.error.message ?? 'Comment not sent');
    },
    [dispatch, userId, asTyped],
  );
}
