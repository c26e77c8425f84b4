// The confirmation before a backup replaces the work on screen: first what the backup holds, with a
// chance to download the current work, then a last question.
import { Button, Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle } from '@lumenleaf/design-system';
import { useEffect, useState } from 'react';
import { HtmlContent } from '../html';
import type { AnyFormElementInstance } from '../model';
import type { AttemptBackup, BackupAnswer } from './backup';
import { BackupImportPreview, backupHasFiles, type BackupKind } from './BackupImportPreview';

export interface BackupImportDialogProps {
  open: boolean;
  onOpenChange(open: boolean): void;
  importData: AttemptBackup | null | undefined;
  onConfirm(): void;
  onBackupFirst(): void;
  type: BackupKind;
  content?: readonly AnyFormElementInstance[] | null;
  startingQuestionNumber?: number;
}

const answered = (answer: BackupAnswer) => answer.answer !== undefined && answer.answer !== null && answer.answer !== '';
const graded = (answer: BackupAnswer) => (answer.marks !== undefined && answer.marks !== null) || (typeof answer.notes === 'string' && answer.notes.trim() !== '');

function exportedAtText(value: string | undefined): string {
  const time = value ? new Date(value) : undefined;
  if (!time || Number.isNaN(time.getTime())) return '';
  return time.toLocaleString(undefined, { month: 'long', day: 'numeric', year: 'numeric', hour: 'numeric', minute: '2-digit' });
}

export function BackupImportDialog({ open, onOpenChange, importData, onConfirm, onBackupFirst, type, content, startingQuestionNumber }: BackupImportDialogProps) {
  const [step, setStep] = useState<'review' | 'confirm'>('review');
  const [downloaded, setDownloaded] = useState(false);
  useEffect(() => {
    if (open) {
      setStep('review');
      setDownloaded(false);
    }
  }, [open, importData]);
  const answers = importData?.answers ?? [];
  const grading = type === 'grading';
  const count = answers.filter(grading ? graded : answered).length;
  const fileNote = !grading && ((content ?? []).some((element) => element.type === 'FileUpload') || answers.some((answer) => answer.type === 'FileUpload' && backupHasFiles(answer)));

  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent className="lmf-max-w-2xl">
        {step === 'review' ? (
          <>
            <DialogHeader>
              <DialogTitle>Restore from Backup</DialogTitle>
              <DialogDescription>Review the backup contents before restoring</DialogDescription>
            </DialogHeader>
            <p className="lmf-text-sm">
              {exportedAtText(importData?.exportedAt)} · {count} {grading ? 'graded' : 'answered'}
            </p>
            <h3 className="lmf-font-semibold">{grading ? 'Grading Preview' : 'Answers Preview'}</h3>
            {content ? <BackupImportPreview content={content} answers={answers} type={type} startingQuestionNumber={startingQuestionNumber} /> : <p>Preview not available - content not loaded</p>}
            {grading && importData?.overallNotes && (
              <div>
                <h3 className="lmf-font-semibold">Overall Feedback</h3>
                <HtmlContent html={importData.overallNotes} />
              </div>
            )}
            {fileNote && (
              <div className="lmf-rounded lmf-border lmf-p-2 lmf-text-sm">
                <p className="lmf-font-semibold">Note about file uploads</p>
                <p>Files that were successfully uploaded before going offline will be preserved. Any files that failed to upload will need to be re-uploaded after connectivity is restored.</p>
              </div>
            )}
            <div className="lmf-rounded lmf-border lmf-border-amber-300 lmf-bg-amber-50 lmf-p-2 lmf-text-sm">
              <p className="lmf-font-semibold">This will overwrite your current work</p>
              <p>{grading ? 'All current marks, notes, and feedback will be replaced.' : 'All your current answers will be replaced.'}</p>
            </div>
            <div className="lmf-flex lmf-items-center lmf-justify-between lmf-gap-2 lmf-text-sm">
              <div>
                <p className="lmf-font-semibold">Save your current work first?</p>
                <p>Download a backup before restoring, just in case.</p>
              </div>
              <Button
                variant="outline"
                size="sm"
                onClick={() => {
                  onBackupFirst();
                  setDownloaded(true);
                }}
              >
                {downloaded ? 'Downloaded' : 'Backup'}
              </Button>
            </div>
            <DialogFooter>
              <Button variant="outline" onClick={() => onOpenChange(false)}>
                Cancel
              </Button>
              <Button onClick={() => setStep('confirm')}>Restore Backup</Button>
            </DialogFooter>
          </>
        ) : (
          <>
            <DialogHeader>
              <DialogTitle>Confirm Restore</DialogTitle>
              <DialogDescription>This action cannot be undone</DialogDescription>
            </DialogHeader>
            <p className="lmf-font-semibold">Are you sure you want to restore this backup?</p>
            <p className="lmf-text-sm">
              {grading ? 'All current marks, notes, and feedback will be permanently replaced with the backup data.' : 'All your current answers will be permanently replaced with the backup data.'}
            </p>
            <DialogFooter>
              <Button variant="outline" onClick={() => setStep('review')}>
                Go Back
              </Button>
              <Button
                variant="destructive"
                onClick={() => {
                  onConfirm();
                  onOpenChange(false);
                }}
              >
                Yes, Restore Backup
              </Button>
            </DialogFooter>
          </>
        )}
      </DialogContent>
    </Dialog>
  );
}
