// The open EPUB's engine objects, shared with the note screens and reader view while the book shows.
import * as React from 'react';
import type Book from 'epubjs/types/book';
import type Rendition from 'epubjs/types/rendition';

export interface EpubHandle {
  book: Book;
  rendition: Rendition;
}

interface EpubDocument {
  handle?: EpubHandle;
  setHandle(handle: EpubHandle | undefined): void;
}

const EpubDocumentContext = React.createContext<EpubDocument | null>(null);

export function EpubDocumentProvider({ children }: { children: React.ReactNode }) {
  const [handle, setHandle] = React.useState<EpubHandle>();
  const value = React.useMemo(() => ({ handle, setHandle }), [handle]);
  return <EpubDocumentContext.Provider value={value}>{children}</EpubDocumentContext.Provider>;
}

/** The open EPUB, or nothing while no EPUB is showing. */
export function useEpubDocument(): EpubHandle | undefined {
  return React.useContext(EpubDocumentContext)?.handle;
}

/** For the EPUB viewer: publishes its book once showing and takes it back when it goes. */
export function usePublishEpubHandle(): (handle: EpubHandle | undefined) => void {
  const context = React.useContext(EpubDocumentContext);
  return context?.setHandle ?? noPublish;
}

function noPublish(): void {}
