// A slim tab against the left or right edge: the help tab, and the tabs that scroll a shelf of tiles.
// With `wideTarget` an invisible strip beside it takes presses too, so the press target is 44 px wide
// while the tab shows 24 px.
import { cn } from '@lumenleaf/design-system';
import { forwardRef, type ButtonHTMLAttributes } from 'react';

export interface EdgeTabProps extends ButtonHTMLAttributes<HTMLButtonElement> {
  edge: 'left' | 'right';
  wideTarget?: boolean;
}

export const EdgeTab = forwardRef<HTMLButtonElement, EdgeTabProps>(function EdgeTab({ edge, wideTarget, className, children, type = 'button', ...props }, ref) {
  return (
    <button
      ref={ref}
      type={type}
      className={cn(
        'lmf-relative lmf-flex lmf-h-11 lmf-w-6 lmf-items-center lmf-justify-center lmf-border lmf-bg-background lmf-text-muted-foreground lmf-shadow hover:lmf-bg-light focus-visible:lmf-outline-none focus-visible:lmf-ring-2 focus-visible:lmf-ring-primary [&_svg]:lmf-h-4 [&_svg]:lmf-w-4',
        edge === 'left' ? 'lmf-rounded-r-md lmf-border-l-0' : 'lmf-rounded-l-md lmf-border-r-0',
        className,
      )}
      {...props}
    >
      {wideTarget && <span aria-hidden className={cn('lmf-absolute lmf-inset-y-0 lmf-w-5', edge === 'left' ? 'lmf-left-full' : 'lmf-right-full')} />}
      {children}
    </button>
  );
});
