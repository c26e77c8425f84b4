// The bookmark dialog: bookmarks the page being read (or the page of the selected text) with an
// optional note, and tells when the bookmark is kept.
import * as React from 'react';
import { newObjectId, type Bookmark } from '@lumenleaf/data';
import { Button, Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle, Label, Textarea } from '@lumenleaf/design-system';
import { authSelectors, bookmarksActions } from '@lumenleaf/state';
import { useDocumentWithExtras } from '../document/DocumentWithExtrasContext';
import { useTextSelection, type SelectionState } from '../selection/TextSelectionProvider';
import { applicationActions, applicationSelectors, jobsActions, readerSelectors, useReaderDispatch, useReaderSelector } from '../store/hooks';

export const BOOKMARK_TEXT_MAX = 1000;

export interface BookmarkPlace {
  /** The ReaderLocation stored. */
  location: string;
  /** The page named to the user. */
  page: string;
}

/**
 * What a bookmark made now holds: a PDF bookmarks the selected text's page, else the current page; an
 * EPUB the start of what is shown, named by the page the bar shows.
 */
export function bookmarkPlace(type: string, selection: Pick<SelectionState, 'location'> | undefined, location: string | undefined, savedLocation: string | undefined): BookmarkPlace {
  if (type === 'EPUB') {
    const index = Number(location);
    return { location: savedLocation ?? '', page: String((Number.isInteger(index) && index >= 0 ? index : 0) + 1) };
  }
  const page = selection?.location || location || '1';
  return { location: page, page };
}

export function ConnectedBookmarkForm() {
  const dispatch = useReaderDispatch();
  const open = useReaderSelector((state) => applicationSelectors.getApplcationState(state).bookmarkModalOpen);
  const user = useReaderSelector(authSelectors.getUser);
  const readerData = useReaderSelector(readerSelectors.getReaderData);
  const { type, location } = useDocumentWithExtras();
  const { selectionState } = useTextSelection();

  // The selection as it was when its text last changed: a selection that goes as the dialog takes the
  // focus still names the page and fills the note.
  const [selection, setSelection] = React.useState<SelectionState>();
  const selectedText = selectionState?.selectedText;
  React.useEffect(() => {
    if (selectedText) setSelection(selectionState);
    // Only a change of the text counts.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [selectedText]);
  const liveSelection = selectedText ? selection : undefined;

  const place = bookmarkPlace(type, liveSelection, location, readerData.viewState.location);
  const [text, setText] = React.useState('');
  React.useEffect(() => {
    if (open) setText((liveSelection?.selectedText ?? '').slice(0, BOOKMARK_TEXT_MAX));
    // Filled each time the dialog opens.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [open]);

  const close = () => dispatch(applicationActions.updateApplication({ bookmarkModalOpen: false }));
  const save = () => {
    const { bookId, cloudId } = readerData;
    if (user.id && bookId && cloudId && place.location) {
      const now = new Date().toISOString();
      const bookmark: Bookmark = {
        id: newObjectId(),
        authorId: user.id,
        bookId,
        cloudIds: [cloudId],
        created: now,
        updated: now,
        clientCreated: now,
        clientUpdated: now,
        deleted: false,
        location: place.location,
        text,
        version: '2',
      };
      const page = place.page;
      void dispatch(bookmarksActions.asyncActions.addBookmark(bookmark)).then((result) => {
        if (bookmarksActions.asyncActions.addBookmark.fulfilled.match(result)) {
          dispatch(jobsActions.addJob({ id: `bookmark-added-${bookmark.id}`, description: `Bookmark added on page ${page}!` }));
        }
      });
    }
    close();
    liveSelection?.clearSelection();
    window.getSelection()?.removeAllRanges();
  };

  return (
    <Dialog open={open} onOpenChange={(next) => !next && close()}>
      <DialogContent className="lumenleaf-ui lumenleaf-ui-reset">
        <form
          className="lmf-grid lmf-gap-4"
          onSubmit={(event) => {
            event.preventDefault();
            save();
          }}
        >
          <DialogHeader>
            <DialogTitle>Bookmark page {place.page}</DialogTitle>
            <DialogDescription>Add a note to find it by, if you like.</DialogDescription>
          </DialogHeader>
          <div className="lmf-grid lmf-gap-2">
            <Label htmlFor="lmf-bookmark-note">Note</Label>
            <Textarea
              id="lmf-bookmark-note"
              className="lmf-resize-y"
              placeholder="Note (optional)"
              maxLength={BOOKMARK_TEXT_MAX}
              value={text}
              onChange={(event) => setText(event.target.value)}
            />
          </div>
          <DialogFooter>
            <Button type="button" variant="outline" onClick={close}>
              Cancel
            </Button>
            <Button type="submit">Save</Button>
          </DialogFooter>
        </form>
      </DialogContent>
    </Dialog>
  );
}
