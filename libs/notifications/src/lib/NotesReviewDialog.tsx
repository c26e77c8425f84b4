// The teacher's review of students' shared notes: approve or send back with feedback, one by one or all
// at once, always on the revision the teacher read. The review list is the truth; the jobs only add the
// students' names and the books' titles.
import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle } from '@lumenleaf/design-system';
import { annotationsActions, isConflict, useAppDispatch, useAppSelector, usersSelectors } from '@lumenleaf/state';
import { useEffect, useState, type KeyboardEvent } from 'react';
import { useNavigate } from 'react-router-dom';
import { setNotesReviewOpen } from './panelState';
import { useRefreshNotifications } from './queries';
import { quoteTint, reviewList, skippedText, type ReviewEntry } from './reviewEntries';
import { targetLink } from './targetLink';
import { useNotifications } from './useNotifications';

const FEEDBACK_LIMIT = 300;
const CONFLICT_TEXT = 'The student changed this note. Read it again, then decide.';
const FAILED_TEXT = 'That did not work. Try again.';

interface NoteState {
  busy?: boolean;
  message?: string;
  done?: 'Approved.' | 'Feedback sent.';
  feedbackOpen?: boolean;
  feedback?: string;
}

function ReviewNote({ entry, state, onChange, onDecide, onSee }: {
  entry: ReviewEntry;
  state: NoteState;
  onChange(next: NoteState): void;
  onDecide(decision: 'approve' | 'reject'): void;
  onSee(): void;
}) {
  const { note } = entry;
  const sendOnEnter = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Enter' && !event.nativeEvent.isComposing) {
      event.preventDefault();
      onDecide('reject');
    }
  };
  return (
    <li className="lmf-flex lmf-flex-col lmf-gap-2 lmf-rounded-md lmf-border lmf-p-3" data-review-note={note.id}>
      <p className="lmf-text-sm lmf-font-semibold">
        {entry.studentName}
        {entry.page !== undefined && <span className="lmf-font-normal lmf-text-muted-foreground">{` · page ${entry.page}`}</span>}
      </p>
      {note.selectedText && (
        <blockquote className="lmf-rounded lmf-px-2 lmf-py-1 lmf-text-sm" style={{ backgroundColor: quoteTint(note.color) }}>
          {`“${note.selectedText}”`}
        </blockquote>
      )}
      {note.text && <p className="lmf-whitespace-pre-line lmf-text-sm">{note.text}</p>}
      {state.done ? (
        <p className="lmf-text-sm lmf-font-semibold" role="status">
          {state.done}
        </p>
      ) : state.feedbackOpen ? (
        <div className="lmf-flex lmf-flex-col lmf-gap-2">
          <label className="lmf-flex lmf-flex-col lmf-gap-1 lmf-text-sm">
            <span>Feedback for the student (optional)</span>
            <input
              autoFocus
              className="lmf-h-9 lmf-rounded-md lmf-border lmf-px-2"
              placeholder="Feedback for the student (optional)"
              maxLength={FEEDBACK_LIMIT}
              value={state.feedback ?? ''}
              disabled={state.busy}
              onChange={(event) => onChange({ ...state, feedback: event.target.value })}
              onKeyDown={sendOnEnter}
            />
          </label>
          <div className="lmf-flex lmf-gap-2">
            <Button type="button" size="sm" disabled={state.busy} onClick={() => onDecide('reject')}>
              Send feedback
            </Button>
            <Button type="button" size="sm" variant="outline" disabled={state.busy} onClick={() => onChange({ ...state, feedbackOpen: false })}>
              Cancel
            </Button>
          </div>
        </div>
      ) : (
        <div className="lmf-flex lmf-flex-wrap lmf-gap-2">
          <Button type="button" size="sm" disabled={state.busy} onClick={() => onDecide('approve')}>
            Approve
          </Button>
          <Button type="button" size="sm" variant="outline" disabled={state.busy} onClick={() => onChange({ ...state, feedbackOpen: true })}>
            Send feedback
          </Button>
          <Button type="button" size="sm" variant="ghost" disabled={state.busy || !entry.cloudId || !entry.bookId} onClick={onSee}>
            See in book
          </Button>
        </div>
      )}
      {state.message && (
        <p className="lmf-text-sm lmf-text-destructive" role="alert">
          {state.message}
        </p>
      )}
    </li>
  );
}

export function NotesReviewDialog() {
  const notifications = useNotifications();
  const refreshBoth = useRefreshNotifications();
  const dispatch = useAppDispatch();
  const users = useAppSelector(usersSelectors.getUsers);
  const navigate = useNavigate();
  const { reviewOpen, reviewCloudId, notesToReview, notesToReviewFailed, refreshNotesToReview } = notifications;
  const [everyCloud, setEveryCloud] = useState(false);
  const [asking, setAsking] = useState(false);
  const [allMessage, setAllMessage] = useState<string | undefined>(undefined);
  const [states, setStates] = useState<Record<string, NoteState>>({});

  useEffect(() => {
    if (reviewOpen) return;
    setEveryCloud(false);
    setAsking(false);
    setAllMessage(undefined);
    setStates({});
  }, [reviewOpen]);

  const list = reviewList(notesToReview ?? [], notifications.items, users, reviewCloudId, everyCloud);
  const setState = (id: string, next: NoteState) => setStates((all) => ({ ...all, [id]: next }));

  const decide = async (entry: ReviewEntry, decision: 'approve' | 'reject') => {
    const { note } = entry;
    const before = states[note.id] ?? {};
    setState(note.id, { ...before, busy: true, message: undefined });
    const feedback = decision === 'reject' ? (before.feedback ?? '').trim() : '';
    try {
      await dispatch(
        annotationsActions.asyncActions.reviewAnnotation({ id: note.id, decision, note: feedback || undefined, revision: note.revision ?? 0 }),
      ).unwrap();
    } catch (error) {
      if (isConflict(error)) await Promise.resolve(refreshNotesToReview()).catch(() => undefined);
      setState(note.id, { ...before, busy: false, message: isConflict(error) ? CONFLICT_TEXT : FAILED_TEXT });
      return;
    }
    // The decided note leaves with the reload; should the reload fail, it says what was done instead.
    setState(note.id, { busy: false, done: decision === 'approve' ? 'Approved.' : 'Feedback sent.' });
    await refreshBoth().catch(() => undefined);
  };

  const approveAll = async () => {
    try {
      const { skipped } = await dispatch(
        annotationsActions.asyncActions.approveAnnotations({ notes: list.entries.map(({ note }) => ({ id: note.id, revision: note.revision ?? 0 })) }),
      ).unwrap();
      setAsking(false);
      setAllMessage(skippedText(skipped));
      void dispatch(annotationsActions.asyncActions.getDeltaAnnotations({}));
      await refreshBoth().catch(() => undefined);
    } catch {
      setAllMessage('The notes were not approved. Try again.');
    }
  };

  const see = (entry: ReviewEntry) => {
    const link = targetLink({ cloudId: entry.cloudId, bookId: entry.bookId, pageNumber: entry.page, annotationId: entry.note.id });
    if (!link) return;
    setNotesReviewOpen(false);
    navigate(link);
  };

  const count = list.entries.length;
  const emptyText = notesToReviewFailed
    ? undefined
    : notesToReview === undefined
      ? 'Loading…'
      : list.hiddenElsewhere > 0
        ? 'Nothing to review in this cloud.'
        : 'Nothing to review.';

  return (
    <Dialog open={reviewOpen} onOpenChange={(open) => setNotesReviewOpen(open, open ? reviewCloudId : undefined)}>
      <DialogContent
        className="lmf-z-[1100] lmf-flex lmf-max-h-[90vh] lmf-w-[95vw] lmf-max-w-[560px] lmf-flex-col lmf-overflow-hidden"
        onPointerDown={(event) => event.stopPropagation()}
        onClick={(event) => event.stopPropagation()}
      >
        <DialogHeader>
          <DialogTitle>{`Notes to review (${count})`}</DialogTitle>
          <DialogDescription>These notes require your approval to be shared with the cloud. Approve them or send feedback.</DialogDescription>
        </DialogHeader>
        {count > 1 &&
          (asking ? (
            <div className="lmf-flex lmf-items-center lmf-gap-2 lmf-text-sm" role="group" aria-label="Approve all">
              <span>{`Approve all ${count}?`}</span>
              <Button type="button" size="sm" onClick={() => void approveAll()}>
                Yes
              </Button>
              <Button type="button" size="sm" variant="outline" onClick={() => setAsking(false)}>
                No
              </Button>
            </div>
          ) : (
            <Button type="button" size="sm" variant="outline" className="lmf-self-start" onClick={() => setAsking(true)}>
              Approve all
            </Button>
          ))}
        {allMessage && (
          <p className="lmf-text-sm" role="alert">
            {allMessage}
          </p>
        )}
        <div className="lmf-min-h-0 lmf-flex-1 lmf-overflow-y-auto">
          {count === 0 ? (
            notesToReviewFailed ? (
              <div className="lmf-flex lmf-items-center lmf-gap-2 lmf-text-sm">
                <span>The notes to review couldn’t be loaded.</span>
                <Button type="button" size="sm" variant="outline" onClick={() => void refreshNotesToReview()}>
                  Try again
                </Button>
              </div>
            ) : (
              <p className="lmf-text-sm lmf-text-muted-foreground">{emptyText}</p>
            )
          ) : (
            list.sections.map((section) => (
              <section key={section.key} aria-label={section.heading} className="lmf-mb-4">
                <h3 className="lmf-mb-2 lmf-text-sm lmf-font-semibold">{`${section.heading} (${section.entries.length})`}</h3>
                <ul className="lmf-flex lmf-flex-col lmf-gap-2">
                  {section.entries.map((entry) => (
                    <ReviewNote
                      key={entry.note.id}
                      entry={entry}
                      state={states[entry.note.id] ?? {}}
                      onChange={(next) => setState(entry.note.id, next)}
                      onDecide={(decision) => void decide(entry, decision)}
                      onSee={() => see(entry)}
                    />
                  ))}
                </ul>
              </section>
            ))
          )}
          {list.hiddenElsewhere > 0 && (
            <Button type="button" variant="link" className="lmf-px-0" onClick={() => setEveryCloud(true)}>
              {`Show ${list.hiddenElsewhere} more from your other clouds`}
            </Button>
          )}
        </div>
      </DialogContent>
    </Dialog>
  );
}
