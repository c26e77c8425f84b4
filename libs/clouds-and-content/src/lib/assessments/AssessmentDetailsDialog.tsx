// The "…" dialog of an assessment tile: its course, codes, description and instructions. The rich texts
// come from other people, so they are shown through the stored-HTML rules in boxes that paint nothing
// outside themselves.
import type { AssessmentSummary } from '@lumenleaf/api-client';
import { Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle } from '@lumenleaf/design-system';
import { RichTextBox } from '../tiles/RichTextBox';

/** The two codes, trimmed, joined by " / "; "No codes" when neither is set. */
export function assessmentCodes(summary: AssessmentSummary | undefined): string {
  const codes = [summary?.assessmentCode, summary?.unitCode].map((code) => (typeof code === 'string' ? code.trim() : '')).filter(Boolean);
  return codes.length ? codes.join(' / ') : 'No codes';
}

const text = (value: unknown) => (typeof value === 'string' ? value : undefined);

export function AssessmentDetailsDialog({ title, summary, onOpenChange }: { title: string; summary: AssessmentSummary | undefined; onOpenChange(open: boolean): void }) {
  return (
    <Dialog open onOpenChange={onOpenChange}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>{title}</DialogTitle>
          <DialogDescription className="lmf-sr-only">About this assessment</DialogDescription>
        </DialogHeader>
        <dl className="lmf-grid lmf-gap-1 lmf-text-sm">
          <dt className="lmf-font-semibold">Course</dt>
          <dd>{text(summary?.course)?.trim() || 'No course'}</dd>
          <dt className="lmf-font-semibold">Assessment Code / Unit Code</dt>
          <dd>{assessmentCodes(summary)}</dd>
          <dt className="lmf-font-semibold">Description</dt>
          <dd>
            <RichTextBox html={text(summary?.description)} fallback="No description" />
          </dd>
          <dt className="lmf-font-semibold">Learner Instructions</dt>
          <dd>
            <RichTextBox html={text(summary?.learnerInstructions)} fallback="No instructions" />
          </dd>
          <dt className="lmf-font-semibold">Trainer Instructions</dt>
          <dd>
            <RichTextBox html={text(summary?.trainerInstructions)} fallback="No instructions" />
          </dd>
        </dl>
      </DialogContent>
    </Dialog>
  );
}
