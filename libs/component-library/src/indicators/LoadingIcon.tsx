import * as React from 'react';
import { cx } from '@lumenleaf/design-system';
import { Fade } from '../utilities/Fade';

export type LoadingIconSize = 'xs' | 'sm' | 'md' | 'lg';

export interface LoadingIconProps {
  loading?: boolean;
  position?: 'absolute' | 'relative' | 'fixed';
  backdrop?: boolean;
  size?: LoadingIconSize;
  /** A percentage; at 0 or more a bar shows it once the load has taken a while. */
  progress?: number;
  className?: string;
}

const sizes: Record<LoadingIconSize, number> = { xs: 20, sm: 50, md: 80, lg: 120 };

/** Quick loads never show the bar: it appears this long after the indicator mounted. */
export const PROGRESS_DELAY_MS = 4000;

export function LoadingIcon({ loading = false, position = 'absolute', backdrop, size = 'md', progress, className }: LoadingIconProps) {
  const [progressDue, setProgressDue] = React.useState(false);
  React.useEffect(() => {
    const timer = setTimeout(() => setProgressDue(true), PROGRESS_DELAY_MS);
    return () => clearTimeout(timer);
  }, []);

  const pixels = sizes[size] ?? sizes.md;
  const showProgress = progressDue && progress !== undefined && progress >= 0;

  return (
    <Fade in={loading} timeout={150} remove appear style={{ position, inset: 0, zIndex: 10 }} className={className}>
      <div className="lmf-flex lmf-h-full lmf-w-full lmf-items-center lmf-justify-center" role="status" aria-live="polite">
        <div
          className={cx(
            'lmf-flex lmf-flex-col lmf-items-center lmf-gap-3',
            backdrop && 'lmf-rounded-lg lmf-bg-black/60 lmf-p-4',
          )}
        >
          <svg
            width={pixels}
            height={pixels}
            viewBox="0 0 50 50"
            className="lmf-animate-spin lmf-text-primary"
            aria-label="Loading"
          >
            <circle cx="25" cy="25" r="20" fill="none" stroke="currentColor" strokeOpacity="0.2" strokeWidth="5" />
            <path d="M25 5 a20 20 0 0 1 20 20" fill="none" stroke="currentColor" strokeWidth="5" strokeLinecap="round" />
          </svg>
          {progress !== undefined && progress >= 0 && (
            <div
              data-testid="loading-progress"
              className="progress lmf-w-24 lmf-overflow-hidden"
              style={{
                height: showProgress ? 4 : 0,
                opacity: showProgress ? 1 : 0,
                transition: 'height 500ms, opacity 500ms',
              }}
              aria-hidden={!showProgress}
            >
              <div className="progress-bar" style={{ width: `${Math.min(progress, 100)}%` }} />
            </div>
          )}
        </div>
      </div>
    </Fade>
  );
}
