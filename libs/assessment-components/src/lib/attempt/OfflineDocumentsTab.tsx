// The offline alternative to the online form: the documents to download for the organisation in force,
// and the learner's completed documents with the area that uploads more.
import { Badge, Button, cn } from '@lumenleaf/design-system';
import { Download, Loader2, Trash2, Upload } from 'lucide-react';
import { useRef, useState } from 'react';
import type { Attempt, UploadDoc } from '../model';
import { attemptToast } from './attemptToasts';
import type { AttemptWriter } from './attemptWriter';
import {
  COMPLETED_DOCUMENT_ACCEPT,
  completedDocumentBadge,
  documentAddress,
  documentBadge,
  isAcceptedCompletedDocument,
  megabytesText,
  offeredOfflineDocuments,
  withCompletedDocuments,
  withoutCompletedDocument,
} from './offlineDocuments';
import { failureText } from './failureText';
import { openDocument } from './openDocument';

export interface OfflineDocumentsTabProps {
  attempt: Attempt;
  userRTO?: string;
  writer: AttemptWriter;
  handleFileUpload?: (file: File) => Promise<UploadDoc>;
}

export const DOWNLOAD_UNAVAILABLE = 'Download link is not available. Please try refreshing the page.';

export function OfflineDocumentsTab({ attempt, userRTO, writer, handleFileUpload }: OfflineDocumentsTabProps) {
  const [uploading, setUploading] = useState(false);
  const [dragging, setDragging] = useState(false);
  const input = useRef<HTMLInputElement>(null);
  const offered = offeredOfflineDocuments(attempt, userRTO);
  const completed = attempt.completedOfflineDocuments ?? [];

  const upload = async (files: File[]) => {
    const accepted = files.filter(isAcceptedCompletedDocument);
    if (accepted.length === 0 || !handleFileUpload) return;
    setUploading(true);
    try {
      // All at once: a failed one leaves the attempt as it was.
      const uploads = await Promise.all(accepted.map((file) => handleFileUpload(file)));
      await writer.mutateAsync({ buildUpdates: (fresh) => withCompletedDocuments(fresh, uploads) });
    } catch (error) {
      console.error('Completed documents were not uploaded', error);
      attemptToast.failure(failureText(error, 'Upload failed'));
    } finally {
      setUploading(false);
    }
  };

  const remove = (position: number) => {
    void writer.mutateAsync({ buildUpdates: (fresh) => withoutCompletedDocument(fresh, position) }).catch((error: unknown) => {
      console.error('The completed document was not removed', error);
    });
  };

  return (
    <div className="lmf-relative lmf-flex lmf-flex-col lmf-gap-6">
      {uploading && (
        <div className="lmf-absolute lmf-inset-0 lmf-z-10 lmf-flex lmf-items-center lmf-justify-center lmf-gap-2 lmf-bg-white/80">
          <Loader2 className="lmf-h-5 lmf-w-5 lmf-animate-spin" aria-hidden />
          Uploading completed documents...
        </div>
      )}
      <div>
        <h2 className="lmf-text-lg lmf-font-semibold">Offline Assessment Alternative</h2>
        <p className="lmf-text-muted-foreground">Download and complete the offline assessment document as an alternative to the online form.</p>
      </div>

      <section className="lmf-flex lmf-flex-col lmf-gap-2">
        <h3 className="lmf-font-semibold">Download Assessment Document</h3>
        {offered.length === 0 && <p className="lmf-text-muted-foreground">No offline document available.</p>}
        {offered.map((doc, index) => {
          const source = attempt.uploadDocs?.find((each) => each.id === doc.uploadId);
          return (
            <div key={`${doc.uploadId}-${index}`} data-testid="offered-document" className="lmf-flex lmf-flex-wrap lmf-items-center lmf-gap-3 lmf-rounded-md lmf-border lmf-p-3">
              <Badge variant="outline">{documentBadge(doc.mimeType ?? source?.mimeType)}</Badge>
              <span className="lmf-break-all lmf-font-medium">{doc.fileName ?? source?.origFileName}</span>
              <span className="lmf-text-sm lmf-text-muted-foreground">{megabytesText(doc.fileSize ?? source?.fileSize)}</span>
              <Badge variant="secondary">DEFAULT</Badge>
              <Button
                variant="outline"
                size="sm"
                onClick={() => {
                  if (!openDocument(documentAddress(doc.uploadId, attempt.uploadDocs))) attemptToast.notice(DOWNLOAD_UNAVAILABLE);
                }}
              >
                <Download className="lmf-mr-1 lmf-h-4 lmf-w-4" aria-hidden />
                Download
              </Button>
            </div>
          );
        })}
        <p className="lmf-text-sm lmf-text-muted-foreground">Download the offline assessment document(s) to complete and upload.</p>
      </section>

      <section className="lmf-flex lmf-flex-col lmf-gap-2">
        <h3 className="lmf-font-semibold">Upload Completed Documents</h3>
        {completed.map((doc, index) => (
          <div key={`${doc.uploadId}-${index}`} data-testid="completed-document" className="lmf-flex lmf-flex-wrap lmf-items-center lmf-gap-3 lmf-rounded-md lmf-border lmf-p-3">
            <Badge variant="outline">{completedDocumentBadge(doc.mimeType)}</Badge>
            <span className="lmf-break-all lmf-font-medium">{doc.fileName}</span>
            <span className="lmf-text-sm lmf-text-muted-foreground">{megabytesText(doc.fileSize)}</span>
            <Button variant="link" size="sm" onClick={() => openDocument(documentAddress(doc.uploadId, attempt.uploadDocs))}>
              View
            </Button>
            <Button variant="ghost" size="icon" aria-label={`Remove ${doc.fileName}`} onClick={() => remove(index)}>
              <Trash2 className="lmf-h-4 lmf-w-4" aria-hidden />
            </Button>
          </div>
        ))}
        <label
          onDragOver={(event) => {
            event.preventDefault();
            setDragging(true);
          }}
          onDragLeave={() => setDragging(false)}
          onDrop={(event) => {
            event.preventDefault();
            setDragging(false);
            void upload(Array.from(event.dataTransfer.files));
          }}
          className={cn(
            'lmf-flex lmf-cursor-pointer lmf-flex-col lmf-items-center lmf-gap-1 lmf-rounded-md lmf-border-2 lmf-border-dashed lmf-p-6 lmf-text-center',
            dragging && 'lmf-border-primary lmf-bg-primary/5',
          )}
        >
          <Upload className="lmf-h-6 lmf-w-6 lmf-text-muted-foreground" aria-hidden />
          <span className="lmf-font-medium">Click to upload completed documents</span>
          <span className="lmf-text-sm lmf-text-muted-foreground">PDF, Word, audio, or video files (multiple files supported)</span>
          <input
            ref={input}
            type="file"
            multiple
            accept={COMPLETED_DOCUMENT_ACCEPT}
            data-testid="completed-documents-input"
            className="lmf-sr-only"
            onChange={(event) => {
              const files = Array.from(event.target.files ?? []);
              event.target.value = '';
              void upload(files);
            }}
          />
        </label>
        <p className="lmf-text-sm lmf-text-muted-foreground">
          Upload your completed offline assessment documents here. PDF, Word, audio, and video files are supported. You can upload multiple files at once.
        </p>
      </section>
    </div>
  );
}
