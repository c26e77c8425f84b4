// The Notebook's list: a search over notes and comments, whose notes to list, then every highlight and
// item of the book by page. The reader builds the entries and says what opening one does. A book can hold
// thousands of notes, so only the rows in view are drawn, each page's visible rows in a section of its own.
import * as React from 'react';
import { useVirtualizer } from '@tanstack/react-virtual';
import { Circle, Cloud, Highlighter, Image as ImageIcon, Pencil, RectangleHorizontal, StickyNote, Type, Video } from 'lucide-react';
import { cn, Input } from '@lumenleaf/design-system';
import { kindLabel, enhancedWords, pageSections, searchEntries, whoCounts, type NameOf, type NotebookEntry } from './notebookEntries';

export function IconOfAnnotation({ type, size = 16, color }: { type: string | null | undefined; size?: number; color?: string }) {
  const props = { width: size, height: size, color, 'aria-hidden': true as const };
  switch (type) {
    case 'Media':
      return <Video {...props} />;
    case 'HTML':
      return <StickyNote {...props} />;
    case 'Image':
      return <ImageIcon {...props} />;
    case 'Path':
      return <Pencil {...props} />;
    case 'Rectangle':
      return <RectangleHorizontal {...props} />;
    case 'Circle':
      return <Circle {...props} />;
    case 'OverlayText':
      return <Type {...props} />;
    case 'Text':
      return <Highlighter {...props} />;
    default:
      return <Cloud {...props} />;
  }
}

export interface NotebookWho {
  mine: boolean;
  shared: boolean;
}

export interface NotebookViewProps {
  entries: readonly NotebookEntry[];
  userId?: string;
  nameOf: NameOf;
  loadState: 'loading' | 'failed' | 'done';
  who: NotebookWho;
  /** Whether an entry passes the list's filter. */
  passes(entry: NotebookEntry): boolean;
  renderFilter(counts: { mine: number; shared: number }): React.ReactNode;
  onOpen(entry: NotebookEntry): void;
}

/** The line said when the list is empty, and why. */
export function notebookStatus(shown: number, all: number, searching: boolean, loadState: NotebookViewProps['loadState'], who: NotebookWho): string | undefined {
  if (shown > 0) return undefined;
  if (all === 0 && loadState === 'loading') return 'Loading notes…';
  if (all === 0 && loadState === 'failed') return 'Notes couldn’t be loaded. Check your connection, then close this and open it again.';
  if (all === 0) return 'No highlights or annotations in this book yet. Select some text to make one.';
  if (searching) return 'Nothing matches your search.';
  if (!who.mine && !who.shared) return 'Turn on Mine or Shared with me to list annotations.';
  if (who.mine && !who.shared) return "You haven't annotated this book yet.";
  return 'Nobody has shared anything in this book with you yet.';
}

/** A row of the windowed list: a page's heading, or one entry. */
export type NotebookRow = { kind: 'heading'; pageNumber: number; first: boolean } | { kind: 'entry'; pageNumber: number; entry: NotebookEntry; last: boolean };

/** The sections as the list's rows: each page's heading, then its entries. */
export function notebookRows(entries: readonly NotebookEntry[]): NotebookRow[] {
  const rows: NotebookRow[] = [];
  pageSections(entries).forEach((section, index) => {
    rows.push({ kind: 'heading', pageNumber: section.pageNumber, first: index === 0 });
    section.entries.forEach((entry, at) => rows.push({ kind: 'entry', pageNumber: section.pageNumber, entry, last: at === section.entries.length - 1 }));
  });
  return rows;
}

const HEADING_ESTIMATE_PX = 36;
const ENTRY_ESTIMATE_PX = 56;

const commentsText = (count: number) => `${count} ${count === 1 ? 'comment' : 'comments'}`;

function EntryRow({ entry, nameOf, onOpen }: { entry: NotebookEntry; nameOf: NameOf; onOpen(): void }) {
  const { annotation } = entry;
  const count = entry.comments.length;
  if (entry.kind === 'highlight') {
    return (
      <button type="button" className="lmf-flex lmf-w-full lmf-flex-col lmf-gap-1 lmf-rounded-md lmf-px-2 lmf-py-1.5 lmf-text-left hover:lmf-bg-white/70" data-notebook-entry={annotation.id} onClick={onOpen}>
        <span className="lmf-flex lmf-items-start lmf-gap-2">
          <span aria-hidden className="lmf-mt-1.5 lmf-h-2.5 lmf-w-2.5 lmf-shrink-0" style={{ backgroundColor: annotation.color || '#fde68a' }} />
          <span className="lmf-line-clamp-2 lmf-flex-1">{`“${annotation.selectedText ?? ''}”`}</span>
          {count > 0 && <span className="lmf-shrink-0 lmf-text-xs lmf-text-slate-600">{commentsText(count)}</span>}
        </span>
        {annotation.text && (
          <span className="lmf-pl-[18px]">
            <span className="lmf-block lmf-text-[13px] lmf-font-bold">{nameOf(annotation.author)}</span>
            <span className="lmf-line-clamp-3">{annotation.text}</span>
          </span>
        )}
      </button>
    );
  }
  const label = kindLabel(annotation);
  const name = nameOf(annotation.author);
  const words = enhancedWords(annotation);
  const colour = (annotation.data as { stroke?: string; fill?: string } | null | undefined)?.stroke ?? (annotation.data as { fill?: string } | null | undefined)?.fill;
  return (
    <button
      type="button"
      aria-label={`${label} by ${name}, page ${entry.pageNumber}. Opens in Enhanced Annotations.`}
      className="lmf-flex lmf-w-full lmf-flex-col lmf-gap-1 lmf-rounded-md lmf-px-2 lmf-py-1.5 lmf-text-left hover:lmf-bg-white/70"
      data-notebook-entry={annotation.id}
      onClick={onOpen}
    >
      <span className="lmf-flex lmf-items-center lmf-gap-2">
        <IconOfAnnotation type={annotation.type} color={colour} />
        <span className="lmf-min-w-0 lmf-flex-1 lmf-truncate">
          <b>{label}</b>
          <span className="lmf-text-slate-600">{` · ${name}`}</span>
        </span>
        {count > 0 && <span className="lmf-shrink-0 lmf-text-xs lmf-text-slate-600">{commentsText(count)}</span>}
      </span>
      {words && <span className="lmf-line-clamp-3 lmf-pl-6">{words}</span>}
    </button>
  );
}

export function NotebookView({ entries, userId, nameOf, loadState, who, passes, renderFilter, onOpen }: NotebookViewProps) {
  const [search, setSearch] = React.useState('');
  const matching = React.useMemo(() => searchEntries(entries, search), [entries, search]);
  const shown = React.useMemo(() => matching.filter(passes), [matching, passes]);
  const rows = React.useMemo(() => notebookRows(shown), [shown]);
  const status = notebookStatus(shown.length, entries.length, search.trim() !== '', loadState, who);
  const [scroller, setScroller] = React.useState<HTMLDivElement | null>(null);
  const list = useVirtualizer({
    count: rows.length,
    getScrollElement: () => scroller,
    estimateSize: (index) => (rows[index]!.kind === 'heading' ? HEADING_ESTIMATE_PX : ENTRY_ESTIMATE_PX),
    getItemKey: (index) => {
      const row = rows[index]!;
      return row.kind === 'heading' ? `page-${row.pageNumber}-${index}` : row.entry.annotation.id;
    },
    overscan: 6,
  });
  const visible = list.getVirtualItems();
  // Consecutive visible rows of one page share its section.
  const groups: { pageNumber: number; items: typeof visible }[] = [];
  for (const item of visible) {
    const last = groups[groups.length - 1];
    const page = rows[item.index]!.pageNumber;
    if (last && last.pageNumber === page) last.items.push(item);
    else groups.push({ pageNumber: page, items: [item] });
  }

  return (
    <div className="lumenleaf-ui lmf-flex lmf-h-full lmf-flex-col lmf-bg-[#ebf4f4] lmf-text-[14px] lmf-leading-[1.45]" data-notebook>
      <div className="lmf-sticky lmf-top-0 lmf-z-10 lmf-flex lmf-flex-col lmf-gap-2 lmf-border-b lmf-border-[#c2dcdc] lmf-bg-[#ebf4f4] lmf-px-4 lmf-py-3">
        <label className="lmf-sr-only" htmlFor="notebook-search">
          Search notes and comments
        </label>
        <Input id="notebook-search" type="search" className="lmf-h-10 lmf-bg-white" placeholder="Search notes and comments" value={search} onChange={(event) => setSearch(event.target.value)} />
        {renderFilter(whoCounts(matching, userId))}
      </div>
      <div ref={setScroller} className="lmf-min-h-0 lmf-flex-1 lmf-overflow-y-auto lmf-px-4" data-notebook-list>
        {status ? (
          <p role="status" className="lmf-py-3 lmf-text-slate-600">
            {status}
          </p>
        ) : (
          <div className="lmf-relative lmf-w-full" style={{ height: list.getTotalSize() }}>
            <div className="lmf-absolute lmf-left-0 lmf-top-0 lmf-w-full" style={{ transform: `translateY(${visible[0]?.start ?? 0}px)` }}>
              {groups.map((group) => (
                <section key={`${group.pageNumber}-${group.items[0]!.index}`} aria-label={`Page ${group.pageNumber}`}>
                  {group.items.map((item) => {
                    const row = rows[item.index]!;
                    return (
                      <div key={item.key} data-index={item.index} ref={list.measureElement}>
                        {row.kind === 'heading' ? (
                          <h3 className={cn('lmf-mb-1 lmf-pt-3 lmf-text-xs lmf-font-semibold lmf-uppercase lmf-tracking-wide lmf-text-slate-600', !row.first && 'lmf-border-t lmf-border-[#b5d4d4]')}>
                            {`Page ${row.pageNumber}`}
                          </h3>
                        ) : (
                          <div className={cn('lmf-py-px', row.last && 'lmf-pb-3')}>
                            <EntryRow entry={row.entry} nameOf={nameOf} onOpen={() => onOpen(row.entry)} />
                          </div>
                        )}
                      </div>
                    );
                  })}
                </section>
              ))}
            </div>
          </div>
        )}
      </div>
    </div>
  );
}
