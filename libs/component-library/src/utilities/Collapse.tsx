import * as React from 'react';
import { Transition, type TransitionStatus } from 'react-transition-group';
import { cx } from '@lumenleaf/design-system';

export interface CollapseProps {
  isOpen?: boolean;
  timeout?: number;
  appear?: boolean;
  enter?: boolean;
  exit?: boolean;
  mountOnEnter?: boolean;
  unmountOnExit?: boolean;
  navbar?: boolean;
  className?: string;
  children?: React.ReactNode;
  onEnter?: () => void;
  onEntering?: () => void;
  onEntered?: () => void;
  onExit?: () => void;
  onExiting?: () => void;
  onExited?: () => void;
}

const statusClasses: Record<TransitionStatus, string> = {
  entering: 'collapsing',
  entered: 'collapse show',
  exiting: 'collapsing',
  exited: 'collapse',
  unmounted: 'collapse',
};

/** A height transition between closed and the content's own height, in the old sheet's classes. */
export function Collapse({
  isOpen = false,
  timeout = 350,
  navbar,
  className,
  children,
  onEnter,
  onEntering,
  onEntered,
  onExit,
  onExiting,
  onExited,
  ...transition
}: CollapseProps) {
  const node = React.useRef<HTMLDivElement>(null);
  const [height, setHeight] = React.useState<number | null>(null);
  const scrollHeight = () => node.current?.scrollHeight ?? 0;

  return (
    <Transition
      nodeRef={node}
      in={isOpen}
      timeout={timeout}
      {...transition}
      onEnter={() => {
        setHeight(0);
        onEnter?.();
      }}
      onEntering={() => {
        setHeight(scrollHeight());
        onEntering?.();
      }}
      onEntered={() => {
        setHeight(null);
        onEntered?.();
      }}
      onExit={() => {
        setHeight(scrollHeight());
        onExit?.();
      }}
      onExiting={() => {
        // Read the height once more so the browser starts the transition from it rather than from auto.
        void node.current?.offsetHeight;
        setHeight(0);
        onExiting?.();
      }}
      onExited={() => {
        setHeight(null);
        onExited?.();
      }}
    >
      {(status) => (
        <div
          ref={node}
          aria-expanded={isOpen}
          className={cx(statusClasses[status], navbar && 'navbar-collapse', className)}
          style={{
            ...(height === null ? {} : { height }),
            ...(status === 'entering' || status === 'exiting' ? { transitionDuration: `${timeout}ms` } : {}),
          }}
        >
          {children}
        </div>
      )}
    </Transition>
  );
}
