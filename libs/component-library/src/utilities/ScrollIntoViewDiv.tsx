import * as React from 'react';

export interface ScrollIntoViewDivProps extends React.HTMLAttributes<HTMLDivElement> {
  scroll?: boolean;
  scrollOptions?: ScrollIntoViewOptions;
  scrollContainerRef?: React.RefObject<HTMLElement | null>;
  nodeRef?: React.RefObject<HTMLDivElement>;
}

const defaultScrollOptions: ScrollIntoViewOptions = { behavior: 'smooth', block: 'start' };

/** A div that brings its top to the top of its scrolling container whenever `scroll` is true. */
export function ScrollIntoViewDiv({
  scroll,
  scrollOptions = defaultScrollOptions,
  scrollContainerRef,
  nodeRef,
  ...props
}: ScrollIntoViewDivProps) {
  const ownRef = React.useRef<HTMLDivElement>(null);
  const ref = nodeRef ?? ownRef;

  React.useEffect(() => {
    const div = ref.current;
    if (!scroll || !div) return;
    const container = scrollContainerRef?.current;
    if (!container) {
      div.scrollIntoView(scrollOptions);
      return;
    }
    const offset = div.getBoundingClientRect().top - container.getBoundingClientRect().top;
    container.scrollTo({ top: container.scrollTop + offset, behavior: scrollOptions.behavior });
  }, [scroll, scrollOptions, scrollContainerRef, ref]);

  return <div ref={ref} {...props} />;
}
