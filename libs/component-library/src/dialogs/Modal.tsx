import * as React from 'react';
import { createPortal } from 'react-dom';
import { cx } from '@lumenleaf/design-system';
import { afterFrames, ensurePortalRoot } from '../portal';

export const MODAL_ROOT_ID = 'modal-root';
/** How long the fade-out runs before a closed modal leaves the page. */
export const MODAL_FADE_MS = 150;
/** Room on the body's right for the scrollbar an open modal hides. */
const SCROLLBAR_ALLOWANCE = '17px';

export interface ModalProps {
  isOpen?: boolean;
  toggle?: () => void;
  centered?: boolean;
  /** True closes on a click outside the dialog, "static" draws the backdrop without closing, false draws none. */
  backdrop?: boolean | 'static';
  keyboard?: boolean;
  fade?: boolean;
  size?: 'sm' | 'lg' | 'xl';
  vertical?: 'left' | 'right';
  role?: string;
  labelledBy?: string;
  className?: string;
  wrapClassName?: string;
  contentClassName?: string;
  innerRef?: React.Ref<HTMLDivElement>;
  modalContentWidth?: number | string;
  children?: React.ReactNode;
}

function holdBody() {
  const body = document.body;
  body.classList.add('modal-open');
  body.style.paddingRight = body.scrollHeight > window.innerHeight ? SCROLLBAR_ALLOWANCE : '0px';
}

function releaseBody(container: HTMLElement) {
  container.remove();
  const root = document.getElementById(MODAL_ROOT_ID);
  if (root && root.childElementCount > 0) return;
  document.body.classList.remove('modal-open');
  document.body.style.paddingRight = '0px';
}

/** Hands the modal's toggle to every direct child component, so a header can show its close button. */
function withToggle(children: React.ReactNode, toggle: (() => void) | undefined) {
  return React.Children.map(children, (child) =>
    React.isValidElement(child) && typeof child.type !== 'string'
      ? React.cloneElement(child as React.ReactElement<{ toggle?: () => void }>, { toggle })
      : child,
  );
}

export function Modal({
  isOpen = false,
  toggle,
  centered = true,
  backdrop = true,
  keyboard = true,
  fade = true,
  size,
  vertical,
  role = 'dialog',
  labelledBy,
  className,
  wrapClassName,
  contentClassName,
  innerRef,
  modalContentWidth,
  children,
}: ModalProps) {
  const [container, setContainer] = React.useState<HTMLDivElement | null>(null);
  const [shown, setShown] = React.useState(false);
  const containerRef = React.useRef<HTMLDivElement | null>(null);
  const toggleRef = React.useRef(toggle);
  toggleRef.current = toggle;

  React.useEffect(() => {
    if (isOpen) {
      if (!containerRef.current) {
        holdBody();
        (document.activeElement as HTMLElement | null)?.blur?.();
        const div = document.createElement('div');
        ensurePortalRoot(MODAL_ROOT_ID).appendChild(div);
        containerRef.current = div;
        setContainer(div);
      }
      if (!fade) {
        setShown(true);
        return;
      }
      return afterFrames(2, () => setShown(true));
    }

    setShown(false);
    const closing = containerRef.current;
    if (!closing) return;
    const finish = () => {
      containerRef.current = null;
      setContainer(null);
      releaseBody(closing);
    };
    if (!fade) {
      finish();
      return;
    }
    let timer: ReturnType<typeof setTimeout> | undefined;
    const cancelFrame = afterFrames(1, () => {
      timer = setTimeout(finish, MODAL_FADE_MS);
    });
    return () => {
      cancelFrame();
      clearTimeout(timer);
    };
  }, [isOpen, fade]);

  React.useEffect(
    () => () => {
      if (containerRef.current) releaseBody(containerRef.current);
      containerRef.current = null;
    },
    [],
  );

  React.useEffect(() => {
    if (!isOpen || !keyboard) return;
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key === 'Escape') toggleRef.current?.();
    };
    document.addEventListener('keydown', onKeyDown);
    return () => document.removeEventListener('keydown', onKeyDown);
  }, [isOpen, keyboard]);

  if (!container) return null;

  const onWrapperClick = (event: React.MouseEvent<HTMLDivElement>) => {
    if (backdrop === true && event.target === event.currentTarget) toggle?.();
  };

  return createPortal(
    <>
      <div
        ref={innerRef}
        className={cx('modal', fade && 'fade', shown && 'show', vertical === 'right' && 'fixed-right', wrapClassName)}
        style={{ display: 'block' }}
        role={role}
        aria-modal="true"
        aria-labelledby={labelledBy}
        tabIndex={-1}
        onClick={onWrapperClick}
      >
        <div
          className={cx(
            'modal-dialog',
            centered && 'modal-dialog-centered',
            size && `modal-${size}`,
            vertical && 'modal-dialog-vertical',
            className,
          )}
          role="document"
        >
          <div
            className={cx('modal-content', contentClassName)}
            style={modalContentWidth === undefined ? undefined : { width: modalContentWidth }}
          >
            {withToggle(children, toggle)}
          </div>
        </div>
      </div>
      {backdrop !== false && <div id="modal-backdrop" className={cx('modal-backdrop', fade && 'fade', shown && 'show')} />}
    </>,
    container,
  );
}
