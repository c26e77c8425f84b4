import * as React from 'react';
import { Popover as PopoverPrimitive } from 'radix-ui';
import { cn } from '../lib/utils';

export const Popover = PopoverPrimitive.Root;
export const PopoverTrigger = PopoverPrimitive.Trigger;
export const PopoverAnchor = PopoverPrimitive.Anchor;

export interface PopoverContentProps extends React.ComponentPropsWithoutRef<typeof PopoverPrimitive.Content> {
  /** False renders the panel in place instead of in a portal on the body. */
  portalled?: boolean;
}

export const PopoverContent = React.forwardRef<React.ElementRef<typeof PopoverPrimitive.Content>, PopoverContentProps>(
  ({ className, align = 'center', sideOffset = 4, portalled = true, ...props }, ref) => {
    const content = (
      <PopoverPrimitive.Content
        ref={ref}
        align={align}
        sideOffset={sideOffset}
        className={cn(
          'lmf-z-50 lmf-w-72 lmf-rounded-md lmf-border lmf-bg-popover lmf-p-4 lmf-text-popover-foreground lmf-shadow-md lmf-outline-none data-[state=open]:lmf-animate-in data-[state=closed]:lmf-animate-out data-[state=closed]:lmf-fade-out-0 data-[state=open]:lmf-fade-in-0 data-[state=closed]:lmf-zoom-out-95 data-[state=open]:lmf-zoom-in-95 data-[side=bottom]:lmf-slide-in-from-top-2 data-[side=left]:lmf-slide-in-from-right-2 data-[side=right]:lmf-slide-in-from-left-2 data-[side=top]:lmf-slide-in-from-bottom-2',
          className,
        )}
        {...props}
      />
    );
    return portalled ? <PopoverPrimitive.Portal>{content}</PopoverPrimitive.Portal> : content;
  },
);
PopoverContent.displayName = 'PopoverContent';
