// A page's comment strip: every highlight and item of the page as a row, one expanded at a time with its
// note, review state, comments and a composer. What it is placed in, whose notes it lists and how a
// comment is sent come from the reader; the filter, the drafts and the messages are the strip's own and
// go when it closes.
import * as React from 'react';
import { useLocation } from 'react-router-dom';
import { Button, cn } from '@lumenleaf/design-system';
import { tourTarget } from '@lumenleaf/tour';
import { otherBubble, ownBubble, postText } from './notesStyles';
import { itemLabel, itemVerb } from './threadRules';
import './threadStrip.css';
import type { Thread } from './threads';

export const COMMENT_LIMIT = 1000;
export const PICK_OUT_MS = 4000;
const PICK_OUT_SCROLL_MS = 400;
const SCROLL_INTO_VIEW_MS = 280;
export const SEND_FAILED = "Your comment wasn't sent. Check your connection and try again.";

export interface StripAnnotation {
  id: string;
  author?: string;
  type?: string | null;
  color?: string;
  selectedText?: string;
  text?: string | null;
  data?: unknown;
  deleted?: boolean;
  location?: unknown;
}

export interface StripComment {
  id: string;
  authorId?: string;
  text?: string;
  created?: string;
  subjectType?: string;
  subjectId?: string;
  deleted?: boolean;
}

export type StripThread = Thread<StripAnnotation, StripComment>;

export interface StripWho {
  mine: boolean;
  shared: boolean;
}

export interface ThreadStripProps {
  pageNumber: number;
  width: number;
  height: number;
  side: boolean;
  /** The page's highlights and items, ordered by their tops. */
  threads: readonly StripThread[];
  userId?: string;
  /** "You", the first and last name, or "Cloud member". */
  nameOf(userId: string | undefined): string;
  expandedId?: string;
  loadState: 'loading' | 'failed' | 'done';
  /** Expands a thread, or folds the expanded one with none. */
  onOpenThread(annotationId: string | undefined): void;
  onClose(): void;
  onShowInPage(thread: StripThread): void;
  onSend(thread: StripThread, text: string): Promise<void>;
  /** Called when a press in the page folded the thread, so the reader leaves its bars as they are. */
  onFoldedByPress?(): void;
  renderFilter(props: { who: StripWho; onChange(next: StripWho): void; counts: { mine: number; shared: number } }): React.ReactNode;
  renderPill(thread: StripThread): React.ReactNode;
}

/** The line that says there is nothing to list, and why. */
export function stripStatus(listed: number, all: number, loadState: ThreadStripProps['loadState'], who: StripWho): string | undefined {
  if (listed > 0) return undefined;
  if (all === 0 && loadState === 'loading') return 'Loading notes…';
  if (all === 0 && loadState === 'failed') return 'Notes couldn’t be loaded. Check your connection.';
  if (all === 0) return 'No highlights or notes on this page yet.';
  if (!who.mine && !who.shared) return 'Turn on Mine or Shared with me to list them.';
  if (!who.shared) return 'Nothing of yours on this page.';
  return 'Nothing shared with you on this page.';
}

const commentsText = (count: number) => `${count} ${count === 1 ? 'comment' : 'comments'}`;

export function ThreadStrip(props: ThreadStripProps) {
  const { pageNumber, width, height, side, threads, userId, nameOf, expandedId, loadState, onOpenThread, onClose, onShowInPage, onSend, onFoldedByPress, renderFilter, renderPill } = props;
  const [who, setWho] = React.useState<StripWho>({ mine: true, shared: true });
  const [drafts, setDrafts] = React.useState<Record<string, string>>({});
  const [failed, setFailed] = React.useState<Record<string, boolean>>({});
  const [picked, setPicked] = React.useState<string | undefined>();
  const section = React.useRef<HTMLElement>(null);
  const list = React.useRef<HTMLDivElement>(null);
  const expandedBox = React.useRef<HTMLDivElement>(null);
  const filterRow = React.useRef<HTMLDivElement>(null);
  const closeButton = React.useRef<HTMLButtonElement>(null);

  const mineOf = (thread: StripThread) => !thread.annotation.author || thread.annotation.author === userId;
  const counts = { mine: threads.filter(mineOf).length, shared: threads.filter((thread) => !mineOf(thread)).length };
  const listed = threads.filter((thread) => thread.annotation.id === expandedId || (mineOf(thread) ? who.mine : who.shared));
  const status = stripStatus(listed.length, threads.length, loadState, who);
  const expanded = threads.find((thread) => thread.annotation.id === expandedId);

  // Focus into the strip as it opens, and back to what opened it as it closes.
  React.useEffect(() => {
    const opener = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    section.current?.focus({ preventScroll: true });
    const reveal = window.setTimeout(() => section.current?.scrollIntoView?.({ block: 'nearest', inline: 'nearest', behavior: 'smooth' }), SCROLL_INTO_VIEW_MS);
    return () => {
      window.clearTimeout(reveal);
      const lost = !document.activeElement || document.activeElement === document.body;
      if (opener && opener.isConnected && lost) opener.focus({ preventScroll: true });
    };
  }, []);

  // A press in the page outside the expanded thread folds it; a press on another row expands that one itself.
  React.useEffect(() => {
    if (!expandedId) return;
    const fold = (event: PointerEvent) => {
      const target = event.target as Node | null;
      if (!target) return;
      const inside = [expandedBox.current, filterRow.current, closeButton.current].some((element) => element?.contains(target));
      const onRow = target instanceof Element && target.closest('[data-strip-row]');
      if (inside || onRow) return;
      onOpenThread(undefined);
      onFoldedByPress?.();
    };
    document.addEventListener('pointerdown', fold, true);
    return () => document.removeEventListener('pointerdown', fold, true);
  }, [expandedId, onOpenThread, onFoldedByPress]);

  // A link about a comment picks it out once per navigation, and brings its row to the middle of the list.
  const location = useLocation();
  const linkedComment = new URLSearchParams(location.search).get('comment') ?? undefined;
  const pickedFor = React.useRef<string>();
  const holdsLinked = !!linkedComment && !!expanded?.comments.some((comment) => comment.id === linkedComment);
  React.useEffect(() => {
    if (!holdsLinked || !linkedComment) return;
    const key = `${location.key}\u0000${linkedComment}`;
    if (pickedFor.current === key) return;
    pickedFor.current = key;
    setPicked(linkedComment);
    const scroll = window.setTimeout(() => {
      const box = list.current;
      const row = box?.querySelector<HTMLElement>(`[data-comment-id="${CSS.escape(linkedComment)}"]`);
      if (!box || !row) return;
      const offset = row.getBoundingClientRect().top - box.getBoundingClientRect().top + box.scrollTop;
      box.scrollTo({ top: Math.max(0, offset - (box.clientHeight - row.offsetHeight) / 2), behavior: 'smooth' });
    }, PICK_OUT_SCROLL_MS);
    const drop = window.setTimeout(() => setPicked(undefined), PICK_OUT_MS);
    return () => {
      window.clearTimeout(scroll);
      window.clearTimeout(drop);
    };
  }, [holdsLinked, linkedComment, location.key]);

  const send = async (thread: StripThread) => {
    const id = thread.annotation.id;
    const text = (drafts[id] ?? '').trim();
    if (!text) return;
    setDrafts((all) => ({ ...all, [id]: '' }));
    setFailed((all) => ({ ...all, [id]: false }));
    try {
      await onSend(thread, text);
    } catch {
      // The text comes back unless something new was typed meanwhile.
      setDrafts((all) => ({ ...all, [id]: all[id] ? all[id]! : text }));
      setFailed((all) => ({ ...all, [id]: true }));
    }
  };

  const swatch = (thread: StripThread) =>
    thread.item ? (
      <span aria-hidden className="lmf-h-3 lmf-w-3 lmf-shrink-0 lmf-rounded-[3px] lmf-border lmf-border-slate-500" />
    ) : (
      <span aria-hidden className="lmf-h-2.5 lmf-w-2.5 lmf-shrink-0" style={{ backgroundColor: thread.annotation.color || '#fde68a' }} />
    );

  return (
    <section
      ref={section}
      tabIndex={-1}
      aria-label={`Comments on page ${pageNumber}`}
      data-thread-strip={pageNumber}
      className={cn(
        'lumenleaf-ui lmf-flex lmf-flex-col lmf-overflow-hidden lmf-bg-slate-50 lmf-px-4 lmf-py-3.5 lmf-text-[14px] lmf-shadow-md lmf-outline-none',
        side ? 'lmf-thread-strip-side lmf-rounded-r-xl lmf-border-l-4' : 'lmf-thread-strip-below lmf-rounded-b-xl lmf-border-t-4',
        'lmf-border-[hsl(var(--notes-accent,199_89%_40%))]',
      )}
      style={{ width, height }}
      onPointerDown={(event) => event.stopPropagation()}
      onClick={(event) => event.stopPropagation()}
    >
      <div className="lmf-flex lmf-items-center lmf-justify-between lmf-gap-2">
        <p className="lmf-text-xs lmf-font-semibold lmf-uppercase lmf-tracking-wide lmf-text-slate-600">{`Notes and comments · page ${pageNumber}`}</p>
        <Button ref={closeButton} type="button" variant="outline" className="lmf-h-8" onClick={onClose}>
          Close
        </Button>
      </div>
      <div ref={filterRow} className="lmf-py-2">
        {renderFilter({ who, onChange: setWho, counts })}
      </div>
      <div ref={list} className="lmf-min-h-0 lmf-flex-1 lmf-overflow-y-auto">
        {status ? (
          <p className="lmf-py-2 lmf-text-slate-600" role="status">
            {status}
          </p>
        ) : (
          <ul className="lmf-flex lmf-flex-col lmf-gap-1">
            {listed.map((thread) => {
              const { annotation } = thread;
              const open = annotation.id === expandedId;
              const title = thread.item ? itemLabel(annotation) : `“${annotation.selectedText ?? ''}”`;
              return (
                <li key={annotation.id}>
                  <button
                    type="button"
                    data-strip-row={annotation.id}
                    aria-expanded={open}
                    className="lmf-flex lmf-min-h-10 lmf-w-full lmf-items-center lmf-gap-2 lmf-rounded-md lmf-px-2 lmf-text-left hover:lmf-bg-white"
                    onClick={() => onOpenThread(annotation.id)}
                  >
                    {swatch(thread)}
                    <span className="lmf-min-w-0 lmf-flex-1 lmf-truncate">{title}</span>
                    {thread.comments.length > 0 && <span className="lmf-shrink-0 lmf-text-xs lmf-text-slate-600">{commentsText(thread.comments.length)}</span>}
                  </button>
                  {open && (
                    <div ref={expandedBox} className="lmf-mt-1 lmf-flex lmf-flex-col lmf-gap-2 lmf-rounded-lg lmf-bg-white lmf-p-3" data-expanded-thread={annotation.id}>
                      <p className="lmf-flex lmf-flex-wrap lmf-items-baseline lmf-gap-x-1">
                        <span className="lmf-font-semibold">{nameOf(annotation.author)}</span>
                        {thread.item ? <span>{itemVerb(annotation)}</span> : !(annotation.text ?? '').trim() && <span>highlighted this</span>}
                        <Button type="button" variant="link" className="lmf-ml-auto lmf-h-auto lmf-p-0" onClick={() => onShowInPage(thread)}>
                          Show in page
                        </Button>
                      </p>
                      {annotation.text && <p className="lmf-whitespace-pre-line">{annotation.text}</p>}
                      {renderPill(thread)}
                      {thread.comments.length > 0 && (
                        <ul className="lmf-flex lmf-flex-col lmf-gap-2">
                          {thread.comments.map((comment) => (
                            <li
                              key={comment.id}
                              data-comment-id={comment.id}
                              data-comment-on={annotation.id}
                              data-picked={picked === comment.id || undefined}
                              className={cn(
                                'lmf-rounded-md lmf-transition-[outline-color,background-color] lmf-duration-700',
                                picked === comment.id ? 'lmf-bg-sky-500/[0.08] lmf-outline lmf-outline-2 lmf-outline-offset-4 lmf-outline-sky-600' : 'lmf-outline-transparent',
                              )}
                            >
                              <p className="lmf-text-xs lmf-font-semibold">{nameOf(comment.authorId)}</p>
                              <p className={cn(postText, comment.authorId && comment.authorId === userId ? ownBubble : otherBubble)}>{comment.text}</p>
                            </li>
                          ))}
                        </ul>
                      )}
                      <form
                        className="lmf-flex lmf-gap-2"
                        onSubmit={(event) => {
                          event.preventDefault();
                          void send(thread);
                        }}
                        {...tourTarget('reader.commentBox')}
                      >
                        <input
                          aria-label="Write a comment"
                          placeholder="Write a comment"
                          maxLength={COMMENT_LIMIT}
                          className="lmf-h-11 lmf-min-w-0 lmf-flex-1 lmf-rounded-md lmf-border lmf-px-3"
                          value={drafts[annotation.id] ?? ''}
                          onChange={(event) => {
                            const text = event.target.value;
                            setDrafts((all) => ({ ...all, [annotation.id]: text }));
                            setFailed((all) => ({ ...all, [annotation.id]: false }));
                          }}
                        />
                        <Button type="submit" className="lmf-h-11" disabled={!(drafts[annotation.id] ?? '').trim()}>
                          Send
                        </Button>
                      </form>
                      {failed[annotation.id] && (
                        <p role="alert" className="lmf-text-sm lmf-text-red-700">
                          {SEND_FAILED}
                        </p>
                      )}
                    </div>
                  )}
                </li>
              );
            })}
          </ul>
        )}
      </div>
    </section>
  );
}
