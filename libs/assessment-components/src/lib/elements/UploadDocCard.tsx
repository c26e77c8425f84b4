// The card of an uploaded file: a preview for images, the name as a download link, when it was
// uploaded and, unless hidden, its removal behind a confirmation.
import {
  Button,
  cn,
  Dialog,
  DialogClose,
  DialogContent,
  DialogDescription,
  DialogFooter,
  DialogHeader,
  DialogTitle,
} from '@lumenleaf/design-system';
import { FileText, Trash2 } from 'lucide-react';
import { useState } from 'react';
import type { UploadDoc } from '../model';

// Only a web or in-page address may become a link or an image; a script address would run when clicked.
const SAFE_ADDRESS = /^(?:https?:|blob:)/i;

export interface UploadDocCardProps {
  uploadDoc: UploadDoc;
  onDelete?: (uploadId: string) => void;
  hideDelete?: boolean;
  className?: string;
}

/** "5 Mar 2026 - 14:03": the day, short month and year in British English, then the 24-hour time. */
export function uploadedAtText(created: string | undefined): string | undefined {
  if (!created) return undefined;
  const date = new Date(created);
  if (Number.isNaN(date.getTime())) return undefined;
  const day = date.toLocaleDateString('en-GB', { day: 'numeric', month: 'short', year: 'numeric' });
  const time = date.toLocaleTimeString('en-GB', { hour: '2-digit', minute: '2-digit', hour12: false });
  return `${day} - ${time}`;
}

export function UploadDocCard({ uploadDoc, onDelete, hideDelete = false, className }: UploadDocCardProps) {
  const [confirming, setConfirming] = useState(false);
  const name = uploadDoc.origFileName || uploadDoc.id;
  const uploaded = uploadedAtText(uploadDoc.created);
  const address = SAFE_ADDRESS.test(uploadDoc.presignedURL) ? uploadDoc.presignedURL : undefined;
  return (
    // Clicks inside the card belong to it: a card inside a question must not open or fold it.
    <div
      data-upload-doc={uploadDoc.id}
      className={cn('lmf-flex lmf-flex-col lmf-gap-2 lmf-rounded-md lmf-border lmf-border-border lmf-p-3', className)}
      onClick={(event) => event.stopPropagation()}
    >
      {uploadDoc.mimeType.startsWith('image/') && address && (
        <img src={address} alt={name} crossOrigin="anonymous" referrerPolicy="no-referrer" className="lmf-max-h-48 lmf-w-auto lmf-self-start lmf-rounded lmf-object-contain" />
      )}
      <div className="lmf-flex lmf-items-start lmf-gap-2">
        <FileText className="lmf-mt-0.5 lmf-h-4 lmf-w-4 lmf-shrink-0 lmf-text-muted-foreground" aria-hidden />
        <div className="lmf-min-w-0 lmf-flex-1">
          {address ? (
            <a href={address} download={name} target="_blank" rel="noopener noreferrer" className="lmf-break-all lmf-font-medium lmf-text-primary lmf-underline">
              {name}
            </a>
          ) : (
            <span className="lmf-break-all lmf-font-medium">{name}</span>
          )}
          {uploaded && <p className="lmf-text-xs lmf-text-muted-foreground">Uploaded: {uploaded}</p>}
        </div>
        {!hideDelete && (
          <Button type="button" variant="ghost" size="icon" aria-label={`Remove ${name}`} onClick={() => setConfirming(true)}>
            <Trash2 className="lmf-h-4 lmf-w-4" />
          </Button>
        )}
      </div>
      <Dialog open={confirming} onOpenChange={setConfirming}>
        <DialogContent onClick={(event) => event.stopPropagation()}>
          <DialogHeader>
            <DialogTitle>Remove attachment?</DialogTitle>
            <DialogDescription>{`"${name}" will be removed from this submission. This cannot be undone.`}</DialogDescription>
          </DialogHeader>
          <DialogFooter>
            <DialogClose asChild>
              <Button type="button" variant="outline">
                Cancel
              </Button>
            </DialogClose>
            <Button
              type="button"
              variant="destructive"
              onClick={() => {
                setConfirming(false);
                onDelete?.(uploadDoc.id);
              }}
            >
              Remove
            </Button>
          </DialogFooter>
        </DialogContent>
      </Dialog>
    </div>
  );
}
