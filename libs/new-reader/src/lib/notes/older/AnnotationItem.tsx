// A card of the older Annotations sheet: bordered in the note's colour, its author, age and page, the
// quote and the note, who sees it, and its comments, Edit and Delete. Pressing its upper part chooses it.
import * as React from 'react';
import { Cloud, Eye, EyeOff, MessageSquare, Pencil, Trash2, User } from 'lucide-react';
import { sanitizeAnnotationHtml } from '@lumenleaf/annotations';
import { ButtonWithConfirmation, Collapse } from '@lumenleaf/component-library';
import type { Annotation, Comment } from '@lumenleaf/data';
import { Button, cn } from '@lumenleaf/design-system';
import { authSelectors, cloudSelectors, usersSelectors } from '@lumenleaf/state';
import { useReaderSelector } from '../../store/hooks';
import { mayDeleteNote, mayEditNote } from '../audienceRules';
import { ModerationPill } from '../ModerationPill';
import { IconOfAnnotation } from '../NotebookView';
import { usePostComment } from '../usePostComment';
import { selectCommentsBySubject } from '../useThreads';
import { timeAgo } from './timeAgo';
import { ConnectedUserComment } from './UserComment';

export const COMMENTS_OPEN_MS = 250;

export interface AnnotationItemProps {
  annotation: Annotation;
  authorName: string;
  mine: boolean;
  selected: boolean;
  comments: readonly Comment[];
  canEdit: boolean;
  canDelete: boolean;
  onClick(): void;
  onEdit(): void;
  onDelete(): void;
  onComment(text: string): void;
}

function noteBody(annotation: Annotation): React.ReactNode {
  if (annotation.type === 'HTML') {
    const html = (annotation.data as { html?: string } | undefined)?.html ?? '';
    return <div className="lmf-line-clamp-4 lmf-break-words" dangerouslySetInnerHTML={{ __html: sanitizeAnnotationHtml(html) }} />;
  }
  return annotation.text ? <p className="lmf-whitespace-pre-wrap lmf-break-words">{annotation.text}</p> : null;
}

export function AnnotationItem({ annotation, authorName, mine, selected, comments, canEdit, canDelete, onClick, onEdit, onDelete, onComment }: AnnotationItemProps) {
  const [commentsOpen, setCommentsOpen] = React.useState(false);
  const [draft, setDraft] = React.useState('');
  const users = annotation.visibleToUsers?.length ?? 0;
  const clouds = annotation.visibleInClouds?.length ?? 0;
  const page = annotation.location?.pageNumber;
  const color = annotation.color || '#fff100';
  // Its shadow has no blur: the shell paints the list again at each step of a scroll, and a blurred
  // shadow under every card made each of those frames several times slower.
  return (
    <article
      className={cn('lmf-mx-3 lmf-my-2 lmf-rounded-md lmf-border lmf-border-l-8 lmf-bg-white lmf-shadow-[0_1px_0_rgb(0_0_0/0.05)]', selected && 'lmf-ring-2 lmf-ring-primary')}
      style={{ borderColor: color }}
      data-older-annotation={annotation.id}
    >
      <button type="button" className="lmf-flex lmf-w-full lmf-flex-col lmf-gap-1 lmf-p-2 lmf-text-left" onClick={onClick}>
        <span className="lmf-flex lmf-items-center lmf-gap-2">
          <IconOfAnnotation type={annotation.type} size={28} />
          <span className="lmf-flex lmf-min-w-0 lmf-flex-1 lmf-flex-col">
            <span className="lmf-truncate lmf-font-semibold">{authorName}</span>
            <span className="lmf-text-xs lmf-text-slate-600">{timeAgo(annotation.updated)}</span>
          </span>
          {page !== undefined && <span className="lmf-text-xs lmf-text-slate-600">{`Page: ${page}`}</span>}
        </span>
        {annotation.selectedText && <span className="lmf-truncate lmf-italic">{`“${annotation.selectedText}”`}</span>}
        {noteBody(annotation)}
        <ModerationPill annotation={annotation} mine={mine} />
      </button>
      <div className="lmf-flex lmf-items-center lmf-gap-2 lmf-border-t lmf-px-2 lmf-py-1 lmf-text-xs">
        {users + clouds > 0 ? <Eye className="lmf-h-4 lmf-w-4 lmf-text-green-600" aria-label="Shared" /> : <EyeOff className="lmf-h-4 lmf-w-4" aria-label="Private" />}
        {users > 0 && (
          <span className="lmf-flex lmf-items-center" aria-label={`Shared with ${users} users`}>
            <User className="lmf-h-4 lmf-w-4" aria-hidden />
            {users}
          </span>
        )}
        {clouds > 0 && (
          <span className="lmf-flex lmf-items-center" aria-label={`Shared in ${clouds} clouds`}>
            <Cloud className="lmf-h-4 lmf-w-4" aria-hidden />
            {clouds}
          </span>
        )}
        <span className="lmf-flex-1" />
        <Button
          type="button"
          size="sm"
          variant={commentsOpen ? 'default' : 'ghost'}
          className="lmf-relative lmf-h-7"
          aria-label={`Comments (${comments.length})`}
          aria-expanded={commentsOpen}
          onClick={() => setCommentsOpen((open) => !open)}
        >
          <MessageSquare className="lmf-h-4 lmf-w-4" aria-hidden />
          <span className="lmf-rounded-full lmf-bg-slate-200 lmf-px-1.5 lmf-text-slate-800">{comments.length}</span>
        </Button>
        {canEdit && (
          <Button type="button" size="icon" variant="ghost" className="lmf-h-7 lmf-w-7" aria-label="Edit" onClick={onEdit}>
            <Pencil className="lmf-h-4 lmf-w-4" aria-hidden />
          </Button>
        )}
        {canDelete && (
          <ButtonWithConfirmation
            title="Delete Annotation"
            message="Are you sure you want to delete this annotation?"
            confirmText="Delete"
            confirmVariant="danger"
            onConfirm={onDelete}
            renderButton={() => (
              <Button type="button" size="icon" variant="ghost" className="lmf-h-7 lmf-w-7" aria-label="Delete">
                <Trash2 className="lmf-h-4 lmf-w-4" aria-hidden />
              </Button>
            )}
          />
        )}
      </div>
      <Collapse isOpen={commentsOpen} timeout={COMMENTS_OPEN_MS} mountOnEnter unmountOnExit>
        <div className="lmf-flex lmf-flex-col lmf-gap-2 lmf-border-t lmf-p-2" data-older-comments={annotation.id}>
          <ul className="lmf-flex lmf-min-h-[200px] lmf-flex-col lmf-gap-2">
            {comments.map((comment) => (
              <ConnectedUserComment key={comment.id} comment={comment} />
            ))}
          </ul>
          <form
            onSubmit={(event) => {
              event.preventDefault();
              onComment(draft);
              setDraft('');
            }}
          >
            <input
              aria-label="Write a comment..."
              placeholder="Write a comment..."
              value={draft}
              onChange={(event) => setDraft(event.target.value)}
              className="lmf-w-full lmf-rounded-md lmf-border lmf-border-slate-300 lmf-p-2"
            />
          </form>
        </div>
      </Collapse>
    </article>
  );
}

const NO_COMMENTS: readonly Comment[] = [];

export interface ConnectedAnnotationItemProps {
  annotation: Annotation;
  onClick(annotation: Annotation): void;
  onEdit(annotation: Annotation): void;
  onDelete(annotation: Annotation): void;
}

// A scroll draws the list again each frame; cards already on screen stay as they are.
export const ConnectedAnnotationItem = React.memo(function ConnectedAnnotationItem({ annotation, onClick, onEdit, onDelete }: ConnectedAnnotationItemProps) {
  const user = useReaderSelector(authSelectors.getUser);
  const users = useReaderSelector(usersSelectors.getUsers);
  const clouds = useReaderSelector(cloudSelectors.getClouds);
  const selectedId = useReaderSelector((state) => state.AnnotationsState.selectedAnnotation?.id);
  const comments = (useReaderSelector(selectCommentsBySubject).get(annotation.id) as Comment[] | undefined) ?? NO_COMMENTS;
  const post = usePostComment({ asTyped: true });
  const author = users.find((person) => person.id === annotation.author);
  const admin = user.role === 'Admin';
  const mine = !!user.id && annotation.author === user.id;
  const cloudList = React.useMemo(() => Object.values(clouds), [clouds]);
  return (
    <AnnotationItem
      annotation={annotation}
      authorName={[author?.firstName, author?.lastName].filter(Boolean).join(' ')}
      mine={mine}
      selected={selectedId === annotation.id}
      comments={comments}
      canEdit={admin || mayEditNote(user, annotation)}
      canDelete={admin || mayDeleteNote(user, annotation, cloudList)}
      onClick={() => onClick(annotation)}
      onEdit={() => onEdit(annotation)}
      onDelete={() => onDelete(annotation)}
      onComment={(text) => void post(annotation.id, text).catch(() => undefined)}
    />
  );
});
