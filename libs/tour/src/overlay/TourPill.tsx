// The tour's status pill at the bottom centre, above the dimmed page: the waiting notice and the paused pill.
import type { ReactNode } from 'react';

/** A status pill at the bottom centre, above the dimmed page. */
export function TourPill({ text, actions, marks }: { text: string; actions: ReactNode; marks?: Record<string, string> }) {
  return (
    <div
      role="status"
      {...marks}
      className="lumenleaf-ui lumenleaf-ui-reset lmf-fixed lmf-bottom-4 lmf-left-1/2 lmf-z-[2210] lmf-flex lmf--translate-x-1/2 lmf-flex-wrap lmf-items-center lmf-justify-center lmf-gap-2 lmf-rounded-full lmf-border lmf-bg-background lmf-px-4 lmf-py-2 lmf-text-sm lmf-shadow-lg"
      style={{ pointerEvents: 'auto', maxWidth: 'calc(100vw - 32px)' }}
    >
      <span>{text}</span>
      {actions}
    </div>
  );
}
