// The learner's acknowledgement before an attempt goes in with completed offline documents.
import { Button, Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle } from '@lumenleaf/design-system';

export interface OfflineSubmitDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  onConfirm: () => void;
}

export function OfflineSubmitDialog({ open, onOpenChange, onConfirm }: OfflineSubmitDialogProps) {
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>Offline Document Submission</DialogTitle>
          <DialogDescription>You are submitting this assessment with an offline document(s). By proceeding, you acknowledge that:</DialogDescription>
        </DialogHeader>
        <ul className="lmf-flex lmf-flex-col lmf-gap-1 lmf-text-sm">
          <li>• You will be assessed solely on the offline document(s) you have submitted.</li>
          <li>• You are responsible for ensuring all questions are complete in your offline document.</li>
          <li>• You cannot make changes to your submission after this point.</li>
        </ul>
        <p className="lmf-text-sm lmf-text-muted-foreground">To submit your online assessment answers instead, remove the completed offline documents and resubmit.</p>
        <DialogFooter>
          <Button variant="outline" onClick={() => onOpenChange(false)}>
            Cancel
          </Button>
          <Button
            onClick={() => {
              onOpenChange(false);
              onConfirm();
            }}
          >
            I Understand, Submit Assessment
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}
