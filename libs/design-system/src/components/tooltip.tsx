import * as React from 'react';
import { Tooltip as TooltipPrimitive } from 'radix-ui';
import { cn } from '../lib/utils';

export const TooltipProvider = TooltipPrimitive.Provider;
export const Tooltip = TooltipPrimitive.Root;
export const TooltipTrigger = TooltipPrimitive.Trigger;

export const TooltipContent = React.forwardRef<
  React.ElementRef<typeof TooltipPrimitive.Content>,
  React.ComponentPropsWithoutRef<typeof TooltipPrimitive.Content>
>(({ className, sideOffset = 4, ...props }, ref) => (
  <TooltipPrimitive.Portal>
    <TooltipPrimitive.Content
      ref={ref}
      sideOffset={sideOffset}
      className={cn(
        'lmf-z-50 lmf-overflow-hidden lmf-rounded-md lmf-bg-primary lmf-px-3 lmf-py-1.5 lmf-text-xs lmf-text-primary-foreground lmf-animate-in lmf-fade-in-0 lmf-zoom-in-95 data-[state=closed]:lmf-animate-out data-[state=closed]:lmf-fade-out-0 data-[state=closed]:lmf-zoom-out-95 data-[side=bottom]:lmf-slide-in-from-top-2 data-[side=left]:lmf-slide-in-from-right-2 data-[side=right]:lmf-slide-in-from-left-2 data-[side=top]:lmf-slide-in-from-bottom-2',
        className,
      )}
      {...props}
    />
  </TooltipPrimitive.Portal>
));
TooltipContent.displayName = 'TooltipContent';
