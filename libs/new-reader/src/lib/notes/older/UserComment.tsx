// One comment of a card in the older Annotations sheet: its author's avatar and name, the text and how
// long ago it changed; its author (or an "Admin") edits it in place or deletes it after a confirmation.
import * as React from 'react';
import { Pencil, Trash2 } from 'lucide-react';
import { ButtonWithConfirmation } from '@lumenleaf/component-library';
import type { Comment } from '@lumenleaf/data';
import { Button, cn, Textarea, Tooltip, TooltipContent, TooltipTrigger } from '@lumenleaf/design-system';
import { authSelectors, commentsActions, usersSelectors } from '@lumenleaf/state';
import { useReaderDispatch, useReaderSelector } from '../../store/hooks';
import { timeAgo } from './timeAgo';

interface Person {
  firstName?: string | null;
  lastName?: string | null;
}

export interface UserCommentProps {
  comment: Comment;
  author?: Person;
  /** The signed-in user wrote it: it stands at the end side. */
  mine: boolean;
  canChange: boolean;
  onUpdate(text: string): void;
  onDelete(): void;
}

export function UserComment({ comment, author, mine, canChange, onUpdate, onDelete }: UserCommentProps) {
  const [editing, setEditing] = React.useState(false);
  const [draft, setDraft] = React.useState('');
  const name = [author?.firstName, author?.lastName].filter(Boolean).join(' ');
  const initials = `${author?.firstName?.[0] ?? ''}${author?.lastName?.[0] ?? ''}`;
  const avatar = (
    <Tooltip>
      <TooltipTrigger asChild>
        <span
          aria-label={name || 'Unknown user'}
          className={cn('lmf-flex lmf-h-8 lmf-w-8 lmf-shrink-0 lmf-items-center lmf-justify-center lmf-rounded-full lmf-text-xs lmf-font-bold lmf-text-white', mine ? 'lmf-bg-primary' : 'lmf-bg-slate-500')}
        >
          {initials}
        </span>
      </TooltipTrigger>
      <TooltipContent>{name}</TooltipContent>
    </Tooltip>
  );
  return (
    <li className={cn('lmf-flex lmf-items-start lmf-gap-2', mine ? 'lmf-flex-row lmf-justify-end' : 'lmf-flex-row-reverse lmf-justify-end')} data-comment-id={comment.id}>
      {mine && avatar}
      <div className={cn('lmf-min-w-0 lmf-max-w-[85%] lmf-rounded-lg lmf-p-2', mine ? 'lmf-bg-sky-50' : 'lmf-bg-slate-100')}>
        <p className="lmf-text-xs lmf-font-semibold">{name}</p>
        {editing ? (
          <form
            className="lmf-flex lmf-flex-col lmf-gap-1"
            onSubmit={(event) => {
              event.preventDefault();
              onUpdate(draft);
              setEditing(false);
            }}
          >
            <Textarea aria-label="Edit comment" value={draft} onChange={(event) => setDraft(event.target.value)} rows={2} autoFocus />
            <div className="lmf-flex lmf-justify-end lmf-gap-1">
              <Button type="button" size="sm" variant="outline" onClick={() => setEditing(false)}>
                Cancel
              </Button>
              <Button type="submit" size="sm">
                Submit
              </Button>
            </div>
          </form>
        ) : (
          <p className="lmf-whitespace-pre-wrap lmf-break-words">{comment.text}</p>
        )}
        <div className="lmf-flex lmf-items-center lmf-gap-1 lmf-text-xs lmf-text-slate-600">
          <span className="lmf-flex-1">{timeAgo(comment.updated)}</span>
          {canChange && !editing && (
            <>
              <Button
                type="button"
                variant="ghost"
                size="icon"
                className="lmf-h-6 lmf-w-6"
                aria-label="Edit comment"
                onClick={() => {
                  setDraft(comment.text ?? '');
                  setEditing(true);
                }}
              >
                <Pencil className="lmf-h-3 lmf-w-3" aria-hidden />
              </Button>
              <ButtonWithConfirmation
                title="Delete Comment"
                message="Are you sure you want to delete this comment?"
                confirmText="Delete"
                confirmVariant="danger"
                onConfirm={onDelete}
                renderButton={() => (
                  <Button type="button" variant="ghost" size="icon" className="lmf-h-6 lmf-w-6" aria-label="Delete comment">
                    <Trash2 className="lmf-h-3 lmf-w-3" aria-hidden />
                  </Button>
                )}
              />
            </>
          )}
        </div>
      </div>
      {!mine && avatar}
    </li>
  );
}

export function ConnectedUserComment({ comment }: { comment: Comment }) {
  const dispatch = useReaderDispatch();
  const user = useReaderSelector(authSelectors.getUser);
  const users = useReaderSelector(usersSelectors.getUsers);
  const author = users.find((person) => person.id === comment.authorId);
  const mine = !!user.id && comment.authorId === user.id;
  return (
    <UserComment
      comment={comment}
      author={author}
      mine={mine}
      canChange={mine || user.role === 'Admin'}
      onUpdate={(text) => {
        const at = new Date().toISOString();
        void dispatch(commentsActions.asyncActions.updateComment({ ...comment, text, updated: at, clientUpdated: at }));
      }}
      onDelete={() => void dispatch(commentsActions.asyncActions.deleteComment(comment.id))}
    />
  );
}
