import * as React from 'react';
import { createPortal } from 'react-dom';
import { cx } from '@lumenleaf/design-system';
import { afterFrames, ensurePortalRoot } from '../portal';
import { variantClasses, type LegacyVariant } from '../variants';

export const TOAST_ROOT_ID = 'toast-root';
/** How long a timed-out toast takes to close before it is removed. */
export const TOAST_CLOSE_MS = 500;

export interface ToastProps {
  title?: React.ReactNode;
  message?: React.ReactNode;
  /** Colours of the header. */
  variant?: LegacyVariant;
  /** Colours of the body. */
  bodyVariant?: LegacyVariant;
  /** A percentage for a progress bar; below 0 a striped bar of unknown length. */
  progress?: number;
  /** Milliseconds the toast stays open. */
  timeout?: number;
  onTimeout?: () => void;
  onClose?: () => void;
  rootElementId?: string;
  rootClassName?: string;
  className?: string;
}

function ToastProgress({ progress }: { progress: number }) {
  if (progress < 0) {
    return (
      <div className="progress lmf-mt-2">
        <div className="progress-bar progress-bar-striped progress-bar-animated" style={{ width: '100%' }} />
      </div>
    );
  }
  const value = Math.min(Math.max(progress, 0), 100);
  return (
    <div className="progress lmf-mt-2">
      <div
        className="progress-bar"
        role="progressbar"
        aria-valuenow={value}
        aria-valuemin={0}
        aria-valuemax={100}
        style={{ width: `${value}%` }}
      />
    </div>
  );
}

type ToastPhase = 'mounted' | 'open' | 'closing' | 'removed';

export function Toast({
  title,
  message,
  variant,
  bodyVariant,
  progress,
  timeout,
  onTimeout,
  onClose,
  rootElementId = TOAST_ROOT_ID,
  rootClassName,
  className,
}: ToastProps) {
  const [root, setRoot] = React.useState<HTMLElement | null>(null);
  const [phase, setPhase] = React.useState<ToastPhase>('mounted');
  const [height, setHeight] = React.useState(0);
  const body = React.useRef<HTMLDivElement>(null);
  const onTimeoutRef = React.useRef(onTimeout);
  onTimeoutRef.current = onTimeout;
  const open = phase === 'open';

  React.useLayoutEffect(() => {
    const element = ensurePortalRoot(rootElementId);
    if (rootClassName) element.classList.add(...rootClassName.split(/\s+/).filter(Boolean));
    setRoot(element);
  }, [rootElementId, rootClassName]);

  React.useEffect(() => afterFrames(2, () => setPhase('open')), []);

  React.useLayoutEffect(() => {
    setHeight(open ? (body.current?.scrollHeight ?? 0) : 0);
  }, [open, title, message, progress]);

  React.useEffect(() => {
    if (phase === 'open' && timeout !== undefined) {
      const timer = setTimeout(() => setPhase('closing'), timeout);
      return () => clearTimeout(timer);
    }
    if (phase === 'closing') {
      const timer = setTimeout(() => {
        setPhase('removed');
        onTimeoutRef.current?.();
      }, TOAST_CLOSE_MS);
      return () => clearTimeout(timer);
    }
    return undefined;
  }, [phase, timeout]);

  if (!root || phase === 'removed') return null;

  const headerColours = variant ? variantClasses[variant] : undefined;
  return createPortal(
    <div
      className={cx('toast fade', open && 'show', className)}
      role="alert"
      aria-live="assertive"
      aria-atomic="true"
      style={{ height, overflow: 'hidden', transition: 'height 150ms' }}
    >
      <div ref={body}>
        {title !== undefined && (
          <div className={cx('toast-header', headerColours)}>
            <h6 className="me-auto mb-0">{title}</h6>
            <button type="button" className={cx('close', headerColours)} aria-label="Close" onClick={onClose}>
              <span aria-hidden="true">×</span>
            </button>
          </div>
        )}
        <div
          className={cx('toast-body rounded', bodyVariant && variantClasses[bodyVariant], title === undefined && 'lmf-cursor-pointer')}
          onClick={title === undefined ? onClose : undefined}
        >
          {message}
          {progress !== undefined && <ToastProgress progress={progress} />}
        </div>
      </div>
    </div>,
    root,
  );
}
