import * as React from 'react';
import { createPortal } from 'react-dom';

export interface IFramePortalProps {
  style?: React.CSSProperties;
  className?: string;
  title?: string;
  /** Called once the frame element exists. */
  onIframeRendered?: (frame: HTMLIFrameElement) => void;
  children?: React.ReactNode | ((frame: HTMLIFrameElement) => React.ReactNode);
}

/** An empty frame whose document body holds the children (a separate document, used for printing). */
export function IFramePortal({ style, className, title, onIframeRendered, children }: IFramePortalProps) {
  const [frame, setFrame] = React.useState<HTMLIFrameElement | null>(null);
  const [body, setBody] = React.useState<HTMLElement | null>(null);
  const rendered = React.useRef(onIframeRendered);
  rendered.current = onIframeRendered;

  React.useEffect(() => {
    if (!frame) return;
    rendered.current?.(frame);
    const adopt = () => {
      if (frame.contentWindow && frame.contentDocument?.body) setBody(frame.contentDocument.body);
    };
    adopt();
    frame.addEventListener('load', adopt);
    return () => frame.removeEventListener('load', adopt);
  }, [frame]);

  return (
    <>
      <iframe ref={setFrame} style={style} className={className} title={title} />
      {frame && body && createPortal(typeof children === 'function' ? children(frame) : children, body)}
    </>
  );
}
