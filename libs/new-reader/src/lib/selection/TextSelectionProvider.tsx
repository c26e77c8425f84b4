// The one place where the reader's current text selection lives. The PDF pages and the EPUB view write
// it; everything that acts on a selection (the bookmark dialog, and the note screens) reads it here.
import * as React from 'react';

/** One selection as the rest of the reader sees it. */
export interface SelectionState {
  /** Heights of the first and last line rectangles (the touch markers' bars); 0 for a browser selection. */
  startHeight: number;
  endHeight: number;
  /** Clears a touch or pen selection; a browser selection is cleared through the window's own selection. */
  clearSelection(): void;
  nativeRange: Range;
  wrappedRange?: unknown;
  /** Trimmed, never empty. */
  selectedText: string;
  /** True while a touch or pen marker is being dragged. */
  selecting: boolean;
  serializedRange: string;
  referenceElement?: Element;
  /** The PDF page number in decimal, or the EPUB reader's current location (a CFI). */
  location: string;
}

/** The EPUB frame contents on screen, as the note screens use them. */
export interface EpubContentsLike {
  document?: Document;
  window?: Window;
  cfiFromRange?(range: Range): string;
  range?(cfi: string): Range;
}

export interface TextSelectionContextValue {
  selectionState?: SelectionState;
  setSelectionState(state: SelectionState | undefined): void;
  /** True while selections come from touch or pen, false for a mouse. */
  customTextSelection: boolean;
  setCustomTextSelection(custom: boolean): void;
  epubSection?: unknown;
  setEpubSection(section: unknown): void;
  epubContents?: EpubContentsLike;
  setEpubContents(contents: EpubContentsLike | undefined): void;
}

const noSelection: TextSelectionContextValue = {
  setSelectionState: () => {},
  customTextSelection: false,
  setCustomTextSelection: () => {},
  setEpubSection: () => {},
  setEpubContents: () => {},
};

export const TextSelectionContext = React.createContext<TextSelectionContextValue>(noSelection);

export function TextSelectionProvider({ children }: { children: React.ReactNode }) {
  const [selectionState, setSelectionState] = React.useState<SelectionState>();
  const [customTextSelection, setCustomTextSelection] = React.useState(false);
  const [epubSection, setEpubSection] = React.useState<unknown>();
  const [epubContents, setEpubContents] = React.useState<EpubContentsLike>();
  const value = React.useMemo<TextSelectionContextValue>(
    () => ({ selectionState, setSelectionState, customTextSelection, setCustomTextSelection, epubSection, setEpubSection, epubContents, setEpubContents }),
    [selectionState, customTextSelection, epubSection, epubContents],
  );
  return <TextSelectionContext.Provider value={value}>{children}</TextSelectionContext.Provider>;
}

export function useTextSelection(): TextSelectionContextValue {
  return React.useContext(TextSelectionContext);
}
