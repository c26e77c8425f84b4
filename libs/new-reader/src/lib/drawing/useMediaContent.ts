// The user's own content for the resource form: their items and tags from the store, and the upload of
// a new file into their own content (never into a cloud), cancelled through the signal it is given.
import * as React from 'react';
import { isNativeShell } from '@lumenleaf/shell-bridge';
import { authSelectors, bookSelectors, booksActions, saveOwnContent, tagsSelectors, uploadFile, type Book } from '@lumenleaf/state';
import { useReaderDispatch, useReaderSelector, useReaderStore } from '../store/hooks';
import { mediaFileType, uploadProblem } from './resourceRules';

export const UPLOAD_CANCELLED = 'Upload cancelled';
export const UPLOADED_BUT_NOT_FOUND = 'It uploaded, but its link could not be found. Look for it in My content.';

export interface MediaContent {
  items: readonly Book[];
  tags: ReturnType<typeof tagsSelectors.getTags>;
  /** Gives the new item, with its download address. */
  uploadMedia(file: File, title: string, signal: AbortSignal): Promise<Book>;
}

const cancelled = () => new Error(UPLOAD_CANCELLED);

export function useMediaContent(): MediaContent {
  const items = useReaderSelector(bookSelectors.getBooks);
  const tags = useReaderSelector(tagsSelectors.getTags);
  const dispatch = useReaderDispatch();
  const store = useReaderStore();
  const uploadMedia = React.useCallback(
    async (file: File, title: string, signal: AbortSignal): Promise<Book> => {
      const problem = uploadProblem(file, isNativeShell());
      if (problem) throw new Error(problem);
      const type = mediaFileType(file)!;
      const token = authSelectors.getAccessToken(store.getState());
      if (!token) throw new Error('Please sign in again to upload.');
      const uploadId = await uploadFile(token, file, { mimeType: type.mimeType, fileExtension: type.extension, resourceType: 'Bookbytes', signal });
      if (signal.aborted) throw cancelled();
      const id = await saveOwnContent(token, { title, cloudIds: [], type: 'EBook', bookbytesUploadId: uploadId });
      // The create answers only the id: the books are read again, which also brings the item into My content.
      const books = await dispatch(booksActions.asyncActions.getConnectedBooks({})).unwrap();
      const item = books.find((book) => book.id === id);
      if (!item?.downloadURI) throw new Error(UPLOADED_BUT_NOT_FOUND);
      return item;
    },
    [dispatch, store],
  );
  return { items, tags, uploadMedia };
}
