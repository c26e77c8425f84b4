// The column's notices (from translation and read aloud): one at a time, each for 9 seconds unless
// dismissed or replaced, with an optional action, announced to screen readers as it comes.
import * as React from 'react';
import { Button } from '@lumenleaf/design-system';
import type { ReaderTheme } from './readerThemes';

export const NOTICE_MS = 9000;

export interface ColumnNotice {
  text: string;
  action?: { label: string; run(): void };
}

export interface Notices {
  notice?: ColumnNotice;
  notify(notice: ColumnNotice): void;
  dismiss(): void;
}

export function useNotices(): Notices {
  const [notice, setNotice] = React.useState<ColumnNotice>();
  React.useEffect(() => {
    if (!notice) return;
    const timer = setTimeout(() => setNotice(undefined), NOTICE_MS);
    return () => clearTimeout(timer);
  }, [notice]);
  const dismiss = React.useCallback(() => setNotice(undefined), []);
  return React.useMemo(() => ({ notice, notify: setNotice, dismiss }), [notice, dismiss]);
}

const NoticeContext = React.createContext<(notice: ColumnNotice) => void>(() => {});

/** Shows a notice in the column around the caller. */
export const useColumnNotice = () => React.useContext(NoticeContext);

export function NoticeProvider({ notices, children }: { notices: Notices; children: React.ReactNode }) {
  return <NoticeContext.Provider value={notices.notify}>{children}</NoticeContext.Provider>;
}

/** Centred above the bottom of the column, in the theme's colours. */
export function NoticeHost({ notices, theme }: { notices: Notices; theme: ReaderTheme }) {
  const { notice, dismiss } = notices;
  return (
    <div className="lmf-pointer-events-none lmf-absolute lmf-inset-x-0 lmf-bottom-6 lmf-flex lmf-justify-center lmf-px-4">
      <div role="status" aria-live="polite" className="lmf-sr-only">
        {notice?.text ?? ''}
      </div>
      {notice && (
        <div
          className="lmf-pointer-events-auto lmf-flex lmf-max-w-xl lmf-items-center lmf-gap-3 lmf-rounded-lg lmf-border lmf-px-4 lmf-py-2 lmf-shadow-lg"
          style={{ background: theme.background, color: theme.text, borderColor: theme.muted }}
          data-testid="reader-view-notice"
        >
          <span className="lmf-text-sm">{notice.text}</span>
          {notice.action && (
            <Button
              size="sm"
              variant="outline"
              onClick={() => {
                notice.action!.run();
                dismiss();
              }}
            >
              {notice.action.label}
            </Button>
          )}
          <Button size="sm" variant="ghost" onClick={dismiss}>
            Dismiss
          </Button>
        </div>
      )}
    </div>
  );
}
