// The bookmark sheet: the user's bookmarks in the open book, and "+" to bookmark the page being read.
import * as React from 'react';
import { Plus } from 'lucide-react';
import { Button } from '@lumenleaf/design-system';
import { bookmarksActions, bookmarksSelectors } from '@lumenleaf/state';
import { getType } from '../document/getType';
import { useDocumentWithExtras } from '../document/DocumentWithExtrasContext';
import { applicationActions, applicationSelectors, readerActions, readerSelectors, useReaderDispatch, useReaderSelector } from '../store/hooks';
import { bookmarkTarget } from './bookmarkPlaces';
import { BookmarksList } from './BookmarksList';
import { SidebarContainer, TINTED_BODY } from './SidebarContainer';

export function ConnectedBookmarkSidebar() {
  const dispatch = useReaderDispatch();
  const open = useReaderSelector((state) => applicationSelectors.getApplcationState(state).bookmarksSidebarOpen);
  const { fileUrl, bookId } = useReaderSelector(readerSelectors.getReaderData);
  const all = useReaderSelector(bookmarksSelectors.getBookmarks);
  const labels = useReaderSelector(bookmarksSelectors.getBookMarkPageLabels);
  const { type } = useDocumentWithExtras();
  const [body, setBody] = React.useState<HTMLDivElement | null>(null);
  const bookmarks = React.useMemo(() => all.filter((bookmark) => !bookmark.deleted && bookmark.bookId === bookId), [all, bookId]);
  const fileType = getType(fileUrl);
  if (fileType !== 'PDF' && fileType !== 'EPUB') return null;
  const close = () => dispatch(applicationActions.updateApplication({ bookmarksSidebarOpen: false }));
  return (
    <SidebarContainer
      title="Bookmarks"
      open={open}
      onClose={close}
      tourName="reader.bookmarks"
      bodyStyle={TINTED_BODY}
      bodyRef={setBody}
      headerRight={
        <Button
          variant="ghost"
          size="icon"
          aria-label="Bookmark this page"
          title="Bookmark this page"
          onClick={() => dispatch(applicationActions.updateApplication({ bookmarkModalOpen: true }))}
        >
          <Plus className="lmf-h-5 lmf-w-5" aria-hidden />
        </Button>
      }
    >
      {open && (
        <BookmarksList
          bookmarks={bookmarks}
          labels={labels}
          scroller={body}
          onChoose={(bookmark) => {
            dispatch(readerActions.updateDocumentControl({ type: 'changeLocation', payload: { location: bookmarkTarget(bookmark.location, type) } }));
            close();
          }}
          onDelete={(bookmark) => void dispatch(bookmarksActions.asyncActions.deleteBookmark(bookmark.id))}
        />
      )}
    </SidebarContainer>
  );
}

export default ConnectedBookmarkSidebar;
