// A rich note: on the page in its box, or behind a "Note" button that opens it in a dialog. Either way
// the sanitised HTML sits in a container that clips and contains it.
import * as React from 'react';
import { FileText } from 'lucide-react';
import { Button, Dialog, DialogContent, DialogTitle } from '@lumenleaf/design-system';
import type { HtmlData } from '../records/records';
import { sanitizeAnnotationHtml } from '../sanitizer/sanitizeAnnotationHtml';
import { ScaleWithPageContainer } from '../stage/containers';
import './annotationContent.css';

export const NOTE_CONTENT_CLASS = 'annotation-note fr-view';

export function NoteContent({ html, className }: { html: string | undefined; className?: string }) {
  const clean = React.useMemo(() => sanitizeAnnotationHtml(html), [html]);
  return <div className={`${NOTE_CONTENT_CLASS} ${className ?? ''}`} data-testid="note-content" dangerouslySetInnerHTML={{ __html: clean }} />;
}

interface NoteViewerProps {
  data: HtmlData;
  width: number;
  height: number;
  s: number;
}

export function NoteViewer({ data, width, height, s }: NoteViewerProps) {
  const [open, setOpen] = React.useState(false);
  if (data.variant === 'Icon') {
    return (
      <div className="lmf-overflow-hidden lmf-rounded-md lmf-border lmf-border-border lmf-bg-card" style={{ width, height }}>
        <Button
          type="button"
          variant="ghost"
          className="lmf-pointer-events-auto lmf-flex lmf-h-full lmf-w-full lmf-flex-col lmf-gap-0.5 lmf-p-0"
          onClick={() => setOpen(true)}
        >
          <FileText aria-hidden="true" className="lmf-h-1/2 lmf-w-1/2" />
          <span className="lmf-text-xs">Note</span>
        </Button>
        <Dialog open={open} onOpenChange={setOpen}>
          <DialogContent className="lmf-h-[min(30rem,100vh)] lmf-w-[min(40rem,100vw)] lmf-max-w-none lmf-overflow-hidden">
            <DialogTitle className="lmf-sr-only">Note</DialogTitle>
            <div className="lmf-h-full lmf-overflow-y-auto">
              <NoteContent html={data.html} />
            </div>
          </DialogContent>
        </Dialog>
      </div>
    );
  }
  return (
    <ScaleWithPageContainer width={width} height={height} s={s} scaleWithPage={data.scaleWithPage} className="lmf-overflow-hidden">
      <NoteContent html={data.html} className="lmf-pointer-events-auto lmf-h-full lmf-w-full lmf-p-2" />
    </ScaleWithPageContainer>
  );
}
