// The print dialog and the print container in the frame's document: which pages, their rendering one at
// a time with its progress, and the print.
import * as React from 'react';
import { Button, Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle, Input, Label, Progress } from '@lumenleaf/design-system';
import { ReaderLayer } from '../frame/ReaderLayer';
import type { PDFDocumentProxy } from '../pdf/engine';
import { readerSelectors, useReaderSelector } from '../store/hooks';
import { readPageList } from './pageList';
import { imageSizeOnSheet, PRINT_STYLES } from './printSheet';
import { renderPrintPage, type PrintPage, type PrintRendering } from './renderPrintPage';

export const PRINT_REFUSED = 'Please only print the allowed pages.';
/** How long the frame waits after "Print" before it prints, so the last image is laid out. */
export const PRINT_DELAY_MS = 500;

export interface PDFPrintContainerProps {
  frame: HTMLIFrameElement;
  pdfDocument: PDFDocumentProxy;
  allowedPages: string[];
  allowedRange: string;
  onClose(): void;
  track(event: string, properties: Record<string, unknown>): void;
}

type Stage = { kind: 'asking' } | { kind: 'rendering'; list: number[]; rendered: number } | { kind: 'finished'; list: number[] };

export function PDFPrintContainer({ frame, pdfDocument, allowedPages, allowedRange, onClose, track }: PDFPrintContainerProps) {
  const { title, bookId, cloudId } = useReaderSelector(readerSelectors.getReaderData);
  const [entry, setEntry] = React.useState('');
  const [refused, setRefused] = React.useState(false);
  const [stage, setStage] = React.useState<Stage>({ kind: 'asking' });
  const [pages, setPages] = React.useState<PrintPage[]>([]);
  const rendering = React.useRef<PrintRendering | undefined>(undefined);
  const made = React.useRef<string[]>([]);
  const [container, setContainer] = React.useState<HTMLDivElement | null>(null);

  // Every image made goes when the dialog does.
  React.useEffect(
    () => () => {
      rendering.current?.cancel();
      for (const url of made.current) URL.revokeObjectURL(url);
      made.current = [];
    },
    [],
  );

  // One page at a time: the next starts once the last one's image has loaded in the frame.
  const renderNext = React.useCallback(
    (list: number[], index: number) => {
      const pageNumber = list[index];
      if (pageNumber === undefined) return;
      const run = renderPrintPage(pdfDocument, pageNumber);
      rendering.current = run;
      run.done.then(
        (page) => {
          if (rendering.current !== run) return URL.revokeObjectURL(page.url);
          made.current.push(page.url);
          setPages((shown) => [...shown, page]);
        },
        // A page that fails ends the rendering there; "Cancel" closes.
        () => {},
      );
    },
    [pdfDocument],
  );

  const onImageLoaded = (index: number) => {
    if (stage.kind !== 'rendering' || index !== pages.length - 1) return;
    const rendered = index + 1;
    if (rendered >= stage.list.length) setStage({ kind: 'finished', list: stage.list });
    else {
      setStage({ ...stage, rendered });
      renderNext(stage.list, rendered);
    }
  };

  const select = () => {
    const reading = readPageList(entry, allowedPages.length);
    if ('refused' in reading) {
      setRefused(true);
      return;
    }
    setRefused(false);
    track('Webapp/PrintedBook', { bookTitle: title, bookId, cloudId, printableRanges: allowedRange, printablePages: allowedPages, userPrintPage: entry });
    setStage({ kind: 'rendering', list: reading.pages, rendered: 0 });
    renderNext(reading.pages, 0);
  };

  const print = () => {
    setTimeout(() => {
      const before = document.title;
      document.title = title || before;
      try {
        frame.contentWindow?.print();
      } finally {
        document.title = before;
      }
    }, PRINT_DELAY_MS);
  };

  const close = () => {
    rendering.current?.cancel();
    rendering.current = undefined;
    onClose();
  };

  const count = stage.kind === 'asking' ? 0 : stage.list.length;
  const progress = stage.kind === 'rendering' ? stage.rendered / count : stage.kind === 'finished' ? 1 : 0;

  return (
    <>
      <style>{PRINT_STYLES}</style>
      <div ref={setContainer} className="lmf-print-container">
        {pages.map((page, index) => {
          const size = imageSizeOnSheet(page.widthPt, page.heightPt);
          return (
            <div key={page.url} className="lmf-print-page">
              <img src={page.url} alt="" style={{ width: `${size.width}pt`, height: `${size.height}pt` }} onLoad={() => onImageLoaded(index)} />
            </div>
          );
        })}
      </div>
      <ReaderLayer>
        <Dialog open onOpenChange={(open) => !open && stage.kind !== 'rendering' && close()}>
          <DialogContent portalled={false} onInteractOutside={(event) => event.preventDefault()} aria-describedby={undefined}>
            <DialogHeader>
              <DialogTitle>Print PDF</DialogTitle>
            </DialogHeader>
            {stage.kind === 'asking' && (
              <form
                className="lmf-grid lmf-gap-3"
                id="lmf-print-form"
                onSubmit={(event) => {
                  event.preventDefault();
                  select();
                }}
              >
                <div className="lmf-rounded-md lmf-border lmf-p-3 lmf-text-sm">
                  <strong>Printable Pages:</strong>
                  <ul className="lmf-m-0 lmf-pl-5">
                    {allowedRange.split(',').map((part) => (
                      <li key={part}>{part}</li>
                    ))}
                  </ul>
                </div>
                <Label htmlFor="lmf-print-pages">Pages</Label>
                <div className="lmf-flex lmf-gap-2">
                  <Input id="lmf-print-pages" placeholder="eg 1,2,4-6" value={entry} onChange={(event) => setEntry(event.target.value)} />
                  <Button type="button" variant="outline" onClick={() => setEntry(allowedRange)}>
                    All
                  </Button>
                </div>
                {refused && (
                  <p className="lmf-m-0 lmf-text-sm lmf-text-destructive" role="alert">
                    {PRINT_REFUSED}
                  </p>
                )}
                <DialogDescription>Select which pages you would like to print.</DialogDescription>
              </form>
            )}
            {stage.kind === 'rendering' && (
              <div className="lmf-grid lmf-gap-2">
                {progress > 0 && <Progress value={progress * 100} />}
                <p className="lmf-m-0">
                  Rendering pages ({Math.min(stage.rendered + 1, count)} / {count}) please wait...
                </p>
              </div>
            )}
            {stage.kind === 'finished' && <p className="lmf-m-0">Finished Rendering!</p>}
            <DialogFooter>
              {!container ? (
                <span>Loading...</span>
              ) : stage.kind === 'asking' ? (
                <>
                  <Button type="button" variant="outline" onClick={close}>
                    Cancel
                  </Button>
                  <Button type="submit" form="lmf-print-form">
                    Select
                  </Button>
                </>
              ) : stage.kind === 'rendering' ? (
                <Button type="button" variant="outline" onClick={close}>
                  Cancel
                </Button>
              ) : (
                <>
                  <Button type="button" variant="outline" onClick={close}>
                    Close
                  </Button>
                  <Button type="button" onClick={print}>
                    Print
                  </Button>
                </>
              )}
            </DialogFooter>
          </DialogContent>
        </Dialog>
      </ReaderLayer>
    </>
  );
}
