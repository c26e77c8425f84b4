// The bookmarks of the open book in page order, each leading to its place, each deleted after a second
// press in its row. Only the rows in view are drawn.
import * as React from 'react';
import { useVirtualizer } from '@tanstack/react-virtual';
import { Trash2 } from 'lucide-react';
import type { Bookmark } from '@lumenleaf/data';
import { Button } from '@lumenleaf/design-system';
import { NOTES_ACCENT } from '../notes/notesAccent';
import { bookmarkLabel, sortBookmarks } from './bookmarkPlaces';

export const BOOKMARK_ROW_ESTIMATE_PX = 64;
export const NO_BOOKMARKS = "No bookmarks yet. Press + to bookmark the page you're on.";

export interface BookmarksListProps {
  bookmarks: readonly Bookmark[];
  labels: Readonly<Record<string, string>>;
  /** The scrolling element the rows sit in. */
  scroller: HTMLElement | null;
  onChoose(bookmark: Bookmark): void;
  onDelete(bookmark: Bookmark): void;
}

function BookmarkRow({ bookmark, label, onChoose, onDelete }: { bookmark: Bookmark; label: string; onChoose(): void; onDelete(): void }) {
  const [asking, setAsking] = React.useState(false);
  return (
    <div className="lmf-flex lmf-items-center lmf-gap-2 lmf-border-b lmf-px-3 lmf-py-2">
      <button
        type="button"
        className="lmf-flex lmf-min-w-0 lmf-flex-1 lmf-flex-col lmf-border-0 lmf-bg-transparent lmf-p-0 lmf-text-left"
        aria-label={bookmark.text ? `Go to page ${label}: ${bookmark.text}` : `Go to page ${label}`}
        onClick={onChoose}
      >
        <span className="lmf-text-xs lmf-font-semibold lmf-uppercase lmf-tracking-wide" style={{ color: `hsl(${NOTES_ACCENT})` }}>
          Page {label}
        </span>
        {bookmark.text && <span className="lmf-line-clamp-2 lmf-break-words lmf-text-sm">{bookmark.text}</span>}
      </button>
      {asking ? (
        <div className="lmf-flex lmf-gap-1">
          <Button size="sm" variant="destructive" onClick={onDelete}>
            Delete
          </Button>
          <Button size="sm" variant="outline" autoFocus onClick={() => setAsking(false)}>
            Keep
          </Button>
        </div>
      ) : (
        <Button size="icon" variant="ghost" aria-label={`Delete the bookmark on page ${label}`} title="Delete bookmark" onClick={() => setAsking(true)}>
          <Trash2 className="lmf-h-4 lmf-w-4" aria-hidden />
        </Button>
      )}
    </div>
  );
}

export function BookmarksList({ bookmarks, labels, scroller, onChoose, onDelete }: BookmarksListProps) {
  const sorted = React.useMemo(() => sortBookmarks(bookmarks, labels), [bookmarks, labels]);
  const rows = useVirtualizer({
    count: sorted.length,
    getScrollElement: () => scroller,
    estimateSize: () => BOOKMARK_ROW_ESTIMATE_PX,
    getItemKey: (index) => sorted[index]!.id,
  });
  if (!sorted.length) {
    return (
      <p role="status" className="lmf-m-0 lmf-p-4 lmf-text-sm lmf-text-muted-foreground">
        {NO_BOOKMARKS}
      </p>
    );
  }
  return (
    <div role="list" aria-label="Bookmarks" className="lmf-relative lmf-w-full" style={{ height: rows.getTotalSize(), '--notes-accent': NOTES_ACCENT } as React.CSSProperties}>
      {rows.getVirtualItems().map((row) => {
        const bookmark = sorted[row.index]!;
        return (
          <div
            key={row.key}
            role="listitem"
            data-index={row.index}
            ref={rows.measureElement}
            className="lmf-absolute lmf-left-0 lmf-top-0 lmf-w-full"
            style={{ transform: `translateY(${row.start}px)` }}
          >
            <BookmarkRow bookmark={bookmark} label={bookmarkLabel(bookmark, labels)} onChoose={() => onChoose(bookmark)} onDelete={() => onDelete(bookmark)} />
          </div>
        );
      })}
    </div>
  );
}
