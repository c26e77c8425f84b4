// The reader view context: whether the book's text is shown reflowed in place of its pages. The reader
// frame mounts the provider around the reader; the bars, the viewers and the notes read it.
import * as React from 'react';

export interface ReaderViewContextValue {
  open: boolean;
  setOpen(open: boolean): void;
}

const closed: ReaderViewContextValue = { open: false, setOpen: () => {} };

const ReaderViewContext = React.createContext<ReaderViewContextValue>(closed);

export function ReaderViewProvider({ children }: { children: React.ReactNode }) {
  const [open, setOpen] = React.useState(false);
  const value = React.useMemo(() => ({ open, setOpen }), [open]);
  return <ReaderViewContext.Provider value={value}>{children}</ReaderViewContext.Provider>;
}

/** Outside a provider reader view is closed and stays so. */
export function useReaderView(): ReaderViewContextValue {
  return React.useContext(ReaderViewContext);
}
