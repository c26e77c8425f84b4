// A teacher's decision on a student's shared note: approve a waiting one, or send it back with feedback.
// A decision made on an older revision than the student's latest is refused by the server as a conflict;
// the note's changes are then fetched so the teacher reads what changed before deciding.
import * as React from 'react';
import { annotationsActions, isConflict } from '@lumenleaf/state';
import { cn } from '@lumenleaf/design-system';
import { useReaderDispatch } from '../store/hooks';

const button = 'lmf-inline-flex lmf-h-[34px] lmf-items-center lmf-rounded-lg lmf-px-2.5 lmf-text-[13px] lmf-font-bold disabled:lmf-cursor-not-allowed disabled:lmf-opacity-40';
const filled = 'lmf-bg-[hsl(var(--primary,209_100%_33%))] lmf-text-white';
const outlined = 'lmf-border lmf-border-[#cbd5e1] lmf-bg-white lmf-text-slate-800';

export interface TrainerDecisionProps {
  annotationId: string;
  revision?: number;
  status: 'Pending' | 'Approved';
  onDecided(status: 'Approved' | 'Rejected', feedback?: string): void;
}

export function TrainerDecision({ annotationId, revision, status, onDecided }: TrainerDecisionProps) {
  const dispatch = useReaderDispatch();
  const [sendingBack, setSendingBack] = React.useState(false);
  const [feedback, setFeedback] = React.useState('');
  const [busy, setBusy] = React.useState(false);
  const [failure, setFailure] = React.useState<string>();

  const decide = async (decision: 'approve' | 'reject') => {
    const note = decision === 'reject' ? feedback.trim() || undefined : undefined;
    setBusy(true);
    setFailure(undefined);
    try {
      await dispatch(annotationsActions.asyncActions.reviewAnnotation({ id: annotationId, decision, note, revision: revision ?? 0 })).unwrap();
      onDecided(decision === 'approve' ? 'Approved' : 'Rejected', note);
    } catch (error) {
      if (isConflict(error)) {
        void dispatch(annotationsActions.asyncActions.getDeltaAnnotations({}));
        setFailure('The student changed this note. Read it again, then decide.');
      } else {
        setFailure('That did not work. Try again.');
      }
    } finally {
      setBusy(false);
    }
  };

  return (
    <div className="lmf-flex lmf-flex-col lmf-gap-2">
      {!sendingBack ? (
        <div className="lmf-flex lmf-gap-2">
          {status === 'Pending' && (
            <button type="button" className={cn(button, filled)} disabled={busy} onClick={() => void decide('approve')}>
              Approve
            </button>
          )}
          <button type="button" className={cn(button, outlined)} disabled={busy} onClick={() => setSendingBack(true)}>
            Send feedback
          </button>
        </div>
      ) : (
        <div className="lmf-flex lmf-flex-col lmf-gap-2">
          {status === 'Approved' && <p className="lmf-text-xs lmf-text-slate-600">Classmates will stop seeing this note. Its author can change it and share it again.</p>}
          <textarea
            rows={1}
            maxLength={300}
            autoFocus
            value={feedback}
            onChange={(event) => setFeedback(event.target.value)}
            placeholder="Feedback for the student (optional)"
            aria-label="Feedback for the student (optional)"
            className="lmf-w-full lmf-resize-none lmf-rounded-lg lmf-border lmf-border-slate-300 lmf-p-2 lmf-text-sm"
          />
          <div className="lmf-flex lmf-gap-2">
            <button type="button" className={cn(button, filled)} disabled={busy} onClick={() => void decide('reject')}>
              Send feedback
            </button>
            <button type="button" className={cn(button, outlined)} disabled={busy} onClick={() => setSendingBack(false)}>
              Cancel
            </button>
          </div>
        </div>
      )}
      {failure && (
        <p role="alert" className="lmf-text-xs lmf-text-[#b91c1c]">
          {failure}
        </p>
      )}
    </div>
  );
}
