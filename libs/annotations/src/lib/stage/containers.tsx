// The two wrappers every viewer may sit in: one lays content out in annotation units and scales it with
// the page, the other keeps presses for the frame while the stage is being edited.
import * as React from 'react';
import { lmfLogger } from '@lumenleaf/common';

export interface ScaleWithPageContainerProps {
  width: number;
  height: number;
  s: number;
  scaleWithPage?: boolean;
  className?: string;
  style?: React.CSSProperties;
  children: React.ReactNode;
}

export const ScaleWithPageContainer = React.forwardRef<HTMLDivElement, ScaleWithPageContainerProps>(
  ({ width, height, s, scaleWithPage, className, style, children }, ref) => {
    const scaled = scaleWithPage === true && s > 0;
    const layout: React.CSSProperties = scaled
      ? { width: width / s, height: height / s, transform: `scale(${s})`, transformOrigin: '0 0' }
      : { width, height };
    return (
      <div ref={ref} className={className} style={{ ...layout, ...style }}>
        {children}
      </div>
    );
  },
);
ScaleWithPageContainer.displayName = 'ScaleWithPageContainer';

/** While enabled, an empty layer over an item's content, so presses select and drag the item instead. */
export function InteractionPreventer({ enabled }: { enabled: boolean }) {
  if (!enabled) return null;
  return <div className="lmf-absolute lmf-inset-0 lmf-z-10" data-testid="interaction-preventer" />;
}

interface ItemBoundaryProps {
  id: string;
  children: React.ReactNode;
}

/** One item that fails to draw takes only itself off the page. */
export class ItemErrorBoundary extends React.Component<ItemBoundaryProps, { failed: boolean }> {
  override state = { failed: false };

  static getDerivedStateFromError(): { failed: boolean } {
    return { failed: true };
  }

  override componentDidCatch(error: unknown): void {
    lmfLogger.warn(`annotation ${this.props.id} could not be drawn: ${error instanceof Error ? error.message : String(error)}`);
  }

  override render() {
    return this.state.failed ? null : this.props.children;
  }
}
