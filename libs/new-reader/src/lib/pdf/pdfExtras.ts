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

/**
 * The engine's link service, resolving a destination to its page and asking for that page like any other
 * request. The engine's own version also moves the keyboard focus into the page's text once it is drawn,
 * which scrolls the strip back there even after the reader has moved on.
 */
class ReaderLinkService extends PDFLinkService {
  override async goToDestination(dest: string | unknown[] | Promise<unknown[]>): Promise<void> {
    const pdfDocument = this.pdfDocument as PDFDocumentProxy | null;
    if (!pdfDocument) return;
    const explicit = typeof dest === 'string' ? await pdfDocument.getDestination(dest) : await dest;
    if (!Array.isArray(explicit)) return;
    const [target] = explicit as [unknown];
    let pageNumber: number | undefined;
    if (target && typeof target === 'object') {
      const ref = target as { num: number; gen: number };
      pageNumber = pdfDocument.cachedPageNumber(ref) ?? (await pdfDocument.getPageIndex(ref).then((index) => index + 1, () => undefined));
    } else if (Number.isInteger(target)) {
      pageNumber = (target as number) + 1;
    }
    if (pageNumber && pageNumber >= 1 && pageNumber <= pdfDocument.numPages) this.pdfViewer.scrollPageIntoView({ pageNumber });
  }
}

export function makePDFExtras(pdfDocument: PDFDocumentProxy, { currentPage, request }: PDFExtrasOptions): PDFExtras {
  const eventBus = new EventBus();
  // Links to outside addresses open in a new browsing context, which the shell hands to the system
  // browser: the program's own window never leaves the reader.
  const linkService = new ReaderLinkService({ eventBus, externalLinkTarget: LinkTarget.BLANK });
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
