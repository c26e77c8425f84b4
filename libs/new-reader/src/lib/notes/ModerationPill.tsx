// Where a shared note stands in its review: waiting for the teacher, or sent back with the teacher's
// reason. Approved notes, and notes never reviewed, show nothing.
import type { Moderation } from '@lumenleaf/data';
import { cn } from '@lumenleaf/design-system';
import { pill, pillTones } from './notesStyles';

export interface ModerationPillProps {
  annotation: { moderation?: Moderation | null };
  /** The viewer is the teacher who decides. */
  reviewer?: boolean;
  /** The viewer wrote it. */
  mine?: boolean;
}

export function ModerationPill({ annotation, reviewer, mine }: ModerationPillProps) {
  const status = annotation.moderation?.status;
  if (status === 'Pending') return <span className={cn(pill, pillTones.todo)}>{reviewer ? 'Waiting for your review' : 'Waiting for teacher'}</span>;
  if (status !== 'Rejected') return null;
  const note = annotation.moderation?.note;
  return (
    <div className="lmf-flex lmf-flex-col lmf-gap-1">
      <span className={cn(pill, pillTones.more, 'lmf-self-start')}>Sent back by teacher</span>
      {note && <p className="lmf-text-sm">{note}</p>}
      {mine && <p className="lmf-text-xs lmf-text-slate-600">This note has not been shared. Update it and send it for approval again, or make it private.</p>}
    </div>
  );
}
