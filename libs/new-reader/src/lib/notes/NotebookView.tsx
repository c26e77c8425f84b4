// The Notebook's list: a search over notes and comments, whose notes to list, then every highlight and
// item of the book by page. The reader builds the entries and says what opening one does.
import * as React from 'react';
import { Circle, Cloud, Highlighter, Image as ImageIcon, Pencil, RectangleHorizontal, StickyNote, Type, Video } from 'lucide-react';
import { Input } from '@lumenleaf/design-system';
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
  const shown = matching.filter(passes);
  const status = notebookStatus(shown.length, entries.length, search.trim() !== '', loadState, who);
  return (
    <div className="lumenleaf-ui lmf-flex lmf-h-full lmf-flex-col lmf-bg-[#ebf4f4] lmf-text-[14px] lmf-leading-[1.45]" data-notebook>
      <div className="lmf-sticky lmf-top-0 lmf-z-10 lmf-flex lmf-flex-col lmf-gap-2 lmf-border-b lmf-border-[#c2dcdc] lmf-bg-[#ebf4f4] lmf-px-4 lmf-py-3">
        <label className="lmf-sr-only" htmlFor="notebook-search">
          Search notes and comments
        </label>
        <Input id="notebook-search" type="search" className="lmf-h-10 lmf-bg-white" placeholder="Search notes and comments" value={search} onChange={(event) => setSearch(event.target.value)} />
        {renderFilter(whoCounts(matching, userId))}
      </div>
      <div className="lmf-flex-1 lmf-px-4">
        {status ? (
          <p role="status" className="lmf-py-3 lmf-text-slate-600">
            {status}
          </p>
        ) : (
          pageSections(shown).map((section, index) => (
            <section key={`${section.pageNumber}-${index}`} aria-label={`Page ${section.pageNumber}`} className="lmf-border-b lmf-border-[#b5d4d4] lmf-py-3 last:lmf-border-b-0">
              <h3 className="lmf-mb-1 lmf-text-xs lmf-font-semibold lmf-uppercase lmf-tracking-wide lmf-text-slate-600">{`Page ${section.pageNumber}`}</h3>
              <ul className="lmf-flex lmf-flex-col lmf-gap-0.5">
                {section.entries.map((entry) => (
                  <li key={entry.annotation.id}>
                    <EntryRow entry={entry} nameOf={nameOf} onOpen={() => onOpen(entry)} />
                  </li>
                ))}
              </ul>
            </section>
          ))
        )}
      </div>
    </div>
  );
}
