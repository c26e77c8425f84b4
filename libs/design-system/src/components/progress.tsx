import * as React from 'react';
import { Progress as ProgressPrimitive, ScrollArea as ScrollAreaPrimitive, Separator as SeparatorPrimitive } from 'radix-ui';
import { cn } from '../lib/utils';

export const Progress = React.forwardRef<
  React.ElementRef<typeof ProgressPrimitive.Root>,
  React.ComponentPropsWithoutRef<typeof ProgressPrimitive.Root>
>(({ className, value, ...props }, ref) => (
  <ProgressPrimitive.Root
    ref={ref}
    value={value}
    className={cn('lmf-relative lmf-h-2 lmf-w-full lmf-overflow-hidden lmf-rounded-full lmf-bg-primary/20', className)}
    {...props}
  >
    <ProgressPrimitive.Indicator
      className="lmf-h-full lmf-w-full lmf-flex-1 lmf-bg-primary lmf-transition-all"
      style={{ transform: `translateX(-${100 - (value ?? 0)}%)` }}
    />
  </ProgressPrimitive.Root>
));
Progress.displayName = 'Progress';

export const Separator = React.forwardRef<
  React.ElementRef<typeof SeparatorPrimitive.Root>,
  React.ComponentPropsWithoutRef<typeof SeparatorPrimitive.Root>
>(({ className, orientation = 'horizontal', decorative = true, ...props }, ref) => (
  <SeparatorPrimitive.Root
    ref={ref}
    decorative={decorative}
    orientation={orientation}
    className={cn(
      'lmf-shrink-0 lmf-bg-border',
      orientation === 'horizontal' ? 'lmf-h-[1px] lmf-w-full' : 'lmf-h-full lmf-w-[1px]',
      className,
    )}
    {...props}
  />
));
Separator.displayName = 'Separator';

export const ScrollBar = React.forwardRef<
  React.ElementRef<typeof ScrollAreaPrimitive.ScrollAreaScrollbar>,
  React.ComponentPropsWithoutRef<typeof ScrollAreaPrimitive.ScrollAreaScrollbar>
>(({ className, orientation = 'vertical', ...props }, ref) => (
  <ScrollAreaPrimitive.ScrollAreaScrollbar
    ref={ref}
    orientation={orientation}
    className={cn(
      'lmf-flex lmf-touch-none lmf-select-none lmf-transition-colors',
      orientation === 'vertical' && 'lmf-h-full lmf-w-2.5 lmf-border-l lmf-border-l-transparent lmf-p-[1px]',
      orientation === 'horizontal' && 'lmf-h-2.5 lmf-flex-col lmf-border-t lmf-border-t-transparent lmf-p-[1px]',
      className,
    )}
    {...props}
  >
    <ScrollAreaPrimitive.ScrollAreaThumb className="lmf-relative lmf-flex-1 lmf-rounded-full lmf-bg-border" />
  </ScrollAreaPrimitive.ScrollAreaScrollbar>
));
ScrollBar.displayName = 'ScrollBar';

export const ScrollArea = React.forwardRef<
  React.ElementRef<typeof ScrollAreaPrimitive.Root>,
  React.ComponentPropsWithoutRef<typeof ScrollAreaPrimitive.Root>
>(({ className, children, ...props }, ref) => (
  <ScrollAreaPrimitive.Root ref={ref} className={cn('lmf-relative lmf-overflow-hidden', className)} {...props}>
    <ScrollAreaPrimitive.Viewport className="lmf-h-full lmf-w-full lmf-rounded-[inherit]">{children}</ScrollAreaPrimitive.Viewport>
    <ScrollBar />
    <ScrollAreaPrimitive.Corner />
  </ScrollAreaPrimitive.Root>
));
ScrollArea.displayName = 'ScrollArea';
