// The reader view context, mounted by the reader around the book: whether reader view is open and at
// which passage, its settings (stored per device), the panel open in its toolbar and the own-text column.
// Only the settings are kept: each opening starts on the book with no panel open.
import * as React from 'react';
import { addReadingFonts } from './readerFonts';
import { loadSettings, resetDisplaySettings, saveSettings, type ReaderViewSettings } from './readerViewSettings';

/** Where reader view opens: a page from 1 and, optionally, a passage on it. */
export interface ReaderViewTarget {
  page: number;
  text?: string;
}

export type ReaderViewPanel = 'translate' | 'grammar' | 'display';

export interface ReaderViewContextValue {
  open: boolean;
  /** Opens reader view at the page being read, or closes it with its panel and the own text. */
  setOpen(open: boolean): void;
  openAt(target: ReaderViewTarget): void;
  target?: ReaderViewTarget;
  clearTarget(): void;
  settings: ReaderViewSettings;
  /** Merges a change into the settings and stores them at once. */
  updateSettings(change: Partial<ReaderViewSettings>): void;
  /** Puts the display settings back at their defaults. */
  resetSettings(): void;
  panel?: ReaderViewPanel;
  setPanel(panel: ReaderViewPanel | undefined): void;
  ownText: boolean;
  setOwnText(open: boolean): void;
}

const ReaderViewContext = React.createContext<ReaderViewContextValue | null>(null);

export function ReaderViewProvider({ children }: { children: React.ReactNode }) {
  const [open, setOpenState] = React.useState(false);
  const [target, setTarget] = React.useState<ReaderViewTarget>();
  const [settings, setSettings] = React.useState(() => loadSettings());
  const [panel, setPanel] = React.useState<ReaderViewPanel>();
  const [ownText, setOwnText] = React.useState(false);

  const setOpen = React.useCallback((next: boolean) => {
    if (next) addReadingFonts();
    else setTarget(undefined);
    setPanel(undefined);
    setOwnText(false);
    setOpenState(next);
  }, []);
  const openAt = React.useCallback(
    (next: ReaderViewTarget) => {
      setOpen(true);
      setTarget(next);
    },
    [setOpen],
  );
  const clearTarget = React.useCallback(() => setTarget(undefined), []);
  const store = React.useCallback((change: (previous: ReaderViewSettings) => ReaderViewSettings) => {
    setSettings((previous) => {
      const next = change(previous);
      saveSettings(next);
      return next;
    });
  }, []);
  const updateSettings = React.useCallback((change: Partial<ReaderViewSettings>) => store((previous) => ({ ...previous, ...change })), [store]);
  const resetSettings = React.useCallback(() => store(resetDisplaySettings), [store]);

  const value = React.useMemo<ReaderViewContextValue>(
    () => ({ open, setOpen, openAt, target, clearTarget, settings, updateSettings, resetSettings, panel, setPanel, ownText, setOwnText }),
    [open, setOpen, openAt, target, clearTarget, settings, updateSettings, resetSettings, panel, ownText],
  );
  return <ReaderViewContext.Provider value={value}>{children}</ReaderViewContext.Provider>;
}

export function useReaderView(): ReaderViewContextValue {
  const context = React.useContext(ReaderViewContext);
  if (!context) throw new Error('useReaderView is used outside ReaderViewProvider');
  return context;
}
