import * as React from 'react';
import { Dialog as SheetPrimitive } from 'radix-ui';
import { cva, type VariantProps } from 'class-variance-authority';
import { cn } from '../lib/utils';
import { DialogCornerClose, overlayClasses } from './dialog';

export const Sheet = SheetPrimitive.Root;
export const SheetTrigger = SheetPrimitive.Trigger;
export const SheetClose = SheetPrimitive.Close;
export const SheetPortal = SheetPrimitive.Portal;

// Sheets stack at 51, one above the dialogs' overlay layer.
export const SheetOverlay = React.forwardRef<
  React.ElementRef<typeof SheetPrimitive.Overlay>,
  React.ComponentPropsWithoutRef<typeof SheetPrimitive.Overlay>
>(({ className, ...props }, ref) => (
  <SheetPrimitive.Overlay ref={ref} className={cn(overlayClasses, 'lmf-z-[51]', className)} {...props} />
));
SheetOverlay.displayName = 'SheetOverlay';

const sheetVariants = cva(
  'lmf-fixed lmf-z-[51] lmf-gap-4 lmf-bg-background lmf-p-6 lmf-shadow-lg lmf-transition lmf-ease-in-out data-[state=closed]:lmf-duration-300 data-[state=open]:lmf-duration-500 data-[state=open]:lmf-animate-in data-[state=closed]:lmf-animate-out',
  {
    variants: {
      side: {
        top: 'lmf-inset-x-0 lmf-top-0 lmf-border-b data-[state=closed]:lmf-slide-out-to-top data-[state=open]:lmf-slide-in-from-top',
        bottom:
          'lmf-inset-x-0 lmf-bottom-0 lmf-border-t data-[state=closed]:lmf-slide-out-to-bottom data-[state=open]:lmf-slide-in-from-bottom',
        left: 'lmf-inset-y-0 lmf-left-0 lmf-h-full lmf-w-3/4 lmf-border-r data-[state=closed]:lmf-slide-out-to-left data-[state=open]:lmf-slide-in-from-left sm:lmf-max-w-sm',
        right:
          'lmf-inset-y-0 lmf-right-0 lmf-h-full lmf-w-3/4 lmf-border-l data-[state=closed]:lmf-slide-out-to-right data-[state=open]:lmf-slide-in-from-right sm:lmf-max-w-sm',
      },
    },
    defaultVariants: { side: 'right' },
  },
);

export interface SheetContentProps
  extends React.ComponentPropsWithoutRef<typeof SheetPrimitive.Content>,
    VariantProps<typeof sheetVariants> {}

export const SheetContent = React.forwardRef<React.ElementRef<typeof SheetPrimitive.Content>, SheetContentProps>(
  ({ side = 'right', className, children, ...props }, ref) => (
    <SheetPortal>
      <SheetOverlay />
      <SheetPrimitive.Content ref={ref} className={cn(sheetVariants({ side }), className)} {...props}>
        {children}
        <DialogCornerClose />
      </SheetPrimitive.Content>
    </SheetPortal>
  ),
);
SheetContent.displayName = 'SheetContent';

export const SheetHeader = ({ className, ...props }: React.HTMLAttributes<HTMLDivElement>) => (
  <div className={cn('lmf-flex lmf-flex-col lmf-gap-2 lmf-text-center sm:lmf-text-left', className)} {...props} />
);
SheetHeader.displayName = 'SheetHeader';

export const SheetFooter = ({ className, ...props }: React.HTMLAttributes<HTMLDivElement>) => (
  <div
    className={cn('lmf-flex lmf-flex-col-reverse sm:lmf-flex-row sm:lmf-justify-end sm:lmf-gap-2', className)}
    {...props}
  />
);
SheetFooter.displayName = 'SheetFooter';

export const SheetTitle = React.forwardRef<
  React.ElementRef<typeof SheetPrimitive.Title>,
  React.ComponentPropsWithoutRef<typeof SheetPrimitive.Title>
>(({ className, ...props }, ref) => (
  <SheetPrimitive.Title ref={ref} className={cn('lmf-text-lg lmf-font-semibold lmf-text-foreground', className)} {...props} />
));
SheetTitle.displayName = 'SheetTitle';

export const SheetDescription = React.forwardRef<
  React.ElementRef<typeof SheetPrimitive.Description>,
  React.ComponentPropsWithoutRef<typeof SheetPrimitive.Description>
>(({ className, ...props }, ref) => (
  <SheetPrimitive.Description ref={ref} className={cn('lmf-text-sm lmf-text-muted-foreground', className)} {...props} />
));
SheetDescription.displayName = 'SheetDescription';
