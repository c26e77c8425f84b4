// Marks on the page's performance timeline for the EPUB opening benchmark, once per opening: the first
// place drawn (a task posted from the next animation frame runs after that frame is on screen) and the
// book's pages known.
export const EPUB_SHOWN_MARK = 'lmf-epub-shown';
export const EPUB_PAGES_MARK = 'lmf-epub-pages';

export function markEpubShown(): void {
  requestAnimationFrame(() => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      channel.port1.close();
      performance.mark(EPUB_SHOWN_MARK);
    };
    channel.port2.postMessage(null);
  });
}

export function markEpubPagesKnown(): void {
  performance.mark(EPUB_PAGES_MARK);
}
