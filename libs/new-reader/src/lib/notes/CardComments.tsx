// The comments of an EPUB highlight on its card (a PDF highlight's are in its page's strip): the list,
// kept scrolled to the newest, and a one-line composer that sends on Enter.
import * as React from 'react';
import { cn } from '@lumenleaf/design-system';
import { otherBubble, ownBubble, postText, statusMessage } from './notesStyles';
import { COMMENT_LIMIT, SEND_FAILED } from './ThreadStrip';

export interface CardComment {
  id: string;
  authorId?: string;
  text?: string;
}

export interface CardCommentsProps {
  annotationId: string;
  /** Not deleted, oldest first. */
  comments: readonly CardComment[];
  userId?: string;
  nameOf(userId: string | undefined): string;
  onSend(text: string): Promise<void>;
}

export function CardComments({ annotationId, comments, userId, nameOf, onSend }: CardCommentsProps) {
  const [draft, setDraft] = React.useState('');
  const [failed, setFailed] = React.useState(false);
  const list = React.useRef<HTMLDivElement>(null);
  React.useEffect(() => {
    if (list.current) list.current.scrollTop = list.current.scrollHeight;
  }, [comments.length]);

  const send = async () => {
    const text = draft.trim();
    if (!text) return;
    setDraft('');
    setFailed(false);
    try {
      await onSend(text);
    } catch {
      setDraft((now) => now || text);
      setFailed(true);
    }
  };

  return (
    <div className="lmf-flex lmf-flex-col lmf-gap-2" data-card-comments={annotationId}>
      <div ref={list} className="lmf-max-h-[200px] lmf-overflow-y-auto">
        {comments.length === 0 ? (
          <p className={cn(statusMessage, 'lmf-py-1')}>No comments yet.</p>
        ) : (
          <ul className="lmf-flex lmf-flex-col lmf-gap-2">
            {comments.map((comment) => (
              <li key={comment.id} data-comment-id={comment.id} data-comment-on={annotationId}>
                <p className="lmf-text-xs lmf-font-semibold">{nameOf(comment.authorId)}</p>
                <p className={cn(postText, comment.authorId === userId ? ownBubble : otherBubble)}>{comment.text}</p>
              </li>
            ))}
          </ul>
        )}
      </div>
      <div className="lmf-flex lmf-items-end lmf-gap-2">
        <textarea
          rows={1}
          aria-label="Write a comment"
          placeholder="Write a comment"
          maxLength={COMMENT_LIMIT}
          value={draft}
          className="lmf-min-w-0 lmf-flex-1 lmf-resize-none lmf-rounded-lg lmf-border lmf-border-slate-300 lmf-p-2"
          onChange={(event) => {
            setDraft(event.target.value);
            setFailed(false);
          }}
          onKeyDown={(event) => {
            if (event.key !== 'Enter' || event.shiftKey || event.nativeEvent.isComposing) return;
            event.preventDefault();
            event.stopPropagation();
            void send();
          }}
        />
        <button type="button" className="lmf-h-9 lmf-rounded-lg lmf-bg-[hsl(var(--primary,209_100%_33%))] lmf-px-3 lmf-font-bold lmf-text-white disabled:lmf-bg-slate-400" disabled={!draft.trim()} onClick={() => void send()}>
          Send
        </button>
      </div>
      {failed && (
        <p role="alert" className="lmf-text-sm lmf-text-red-700">
          {SEND_FAILED}
        </p>
      )}
    </div>
  );
}
