import * as React from 'react';
import { Transition, type TransitionStatus } from 'react-transition-group';

export interface FadeProps {
  in?: boolean;
  timeout?: number;
  /** Mount the content on entering and unmount it once it has faded out. */
  remove?: boolean;
  appear?: boolean;
  className?: string;
  style?: React.CSSProperties;
  children?: React.ReactNode;
}

const opacity: Record<TransitionStatus, number> = {
  entering: 1,
  entered: 1,
  exiting: 0,
  exited: 0,
  unmounted: 0,
};

export function Fade({ in: shown = false, timeout = 150, remove, appear, className, style, children }: FadeProps) {
  const node = React.useRef<HTMLDivElement>(null);
  return (
    <Transition
      nodeRef={node}
      in={shown}
      timeout={timeout}
      appear={appear}
      mountOnEnter={remove}
      unmountOnExit={remove}
    >
      {(status) => (
        <div
          ref={node}
          className={className}
          style={{ transition: `opacity ${timeout}ms ease-in-out`, opacity: opacity[status], ...style }}
        >
          {children}
        </div>
      )}
    </Transition>
  );
}
