// What the reader builds around one open PDF: one event bus that the link service, the find controller
// and every page view share, a link service whose page moves become navigation requests, and the find
// controller.
import type { DocumentControlActions } from '@lumenleaf/data';
import { EventBus, LinkTarget, PDFFindController, PDFLinkService, type PDFDocumentProxy } from './engine';

export interface PDFExtras {
  eventBus: EventBus;
  linkService: PDFLinkService;
  pdfFindController: PDFFindController;
}

export interface PDFExtrasOptions {
  /** The current page number, or nothing. */
  currentPage(): number | undefined;
  request(action: DocumentControlActions): void;
}

export function makePDFExtras(pdfDocument: PDFDocumentProxy, { currentPage, request }: PDFExtrasOptions): PDFExtras {
  const eventBus = new EventBus();
  // Links to outside addresses open in a new browsing context, which the shell hands to the system
  // browser: the program's own window never leaves the reader.
  const linkService = new PDFLinkService({ eventBus, externalLinkTarget: LinkTarget.BLANK });
  const goTo = (pageNumber: number) => request({ type: 'changeLocation', payload: { location: String(pageNumber) } });
  linkService.setViewer({
    get pagesCount() {
      return pdfDocument.numPages;
    },
    get currentPageNumber() {
      return currentPage() ?? -1;
    },
    set currentPageNumber(pageNumber: number) {
      goTo(pageNumber);
    },
    pagesRotation: 0,
    isInPresentationMode: false,
    scrollPageIntoView({ pageNumber }: { pageNumber: number }) {
      goTo(pageNumber);
    },
    pageLabelToPageNumber: () => null,
    // Every page counts as visible to the find controller.
    _getVisiblePages: () => ({ ids: new Set(Array.from({ length: pdfDocument.numPages }, (_, i) => i + 1)) }),
  });
  linkService.setDocument(pdfDocument);
  const pdfFindController = new PDFFindController({ linkService, eventBus });
  pdfFindController.setDocument(pdfDocument);
  pdfFindController.onIsPageVisible = () => true;
  return { eventBus, linkService, pdfFindController };
}
