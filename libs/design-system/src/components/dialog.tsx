import * as React from 'react';
import { Dialog as DialogPrimitive } from 'radix-ui';
import { X } from 'lucide-react';
import { cn } from '../lib/utils';

export const Dialog = DialogPrimitive.Root;
export const DialogTrigger = DialogPrimitive.Trigger;
export const DialogPortal = DialogPrimitive.Portal;
export const DialogClose = DialogPrimitive.Close;

export const overlayClasses =
  'lmf-fixed lmf-inset-0 lmf-z-50 lmf-bg-black/80 data-[state=open]:lmf-animate-in data-[state=closed]:lmf-animate-out data-[state=closed]:lmf-fade-out-0 data-[state=open]:lmf-fade-in-0';

export const centredContentClasses =
  'lmf-fixed lmf-left-[50%] lmf-top-[50%] lmf-z-50 lmf-grid lmf-w-full lmf-max-w-lg lmf-translate-x-[-50%] lmf-translate-y-[-50%] lmf-gap-4 lmf-border lmf-bg-background lmf-p-6 lmf-shadow-lg lmf-duration-200 data-[state=open]:lmf-animate-in data-[state=closed]:lmf-animate-out data-[state=closed]:lmf-fade-out-0 data-[state=open]:lmf-fade-in-0 data-[state=closed]:lmf-zoom-out-95 data-[state=open]:lmf-zoom-in-95 data-[state=closed]:lmf-slide-out-to-left-1/2 data-[state=closed]:lmf-slide-out-to-top-[48%] data-[state=open]:lmf-slide-in-from-left-1/2 data-[state=open]:lmf-slide-in-from-top-[48%] sm:lmf-rounded-lg';

/** Wraps overlay content in a portal, or leaves it in place when `portalled` is false. */
export function MaybePortal({ portalled, children }: { portalled: boolean; children: React.ReactNode }) {
  return portalled ? <DialogPrimitive.Portal>{children}</DialogPrimitive.Portal> : <>{children}</>;
}

export const DialogOverlay = React.forwardRef<
  React.ElementRef<typeof DialogPrimitive.Overlay>,
  React.ComponentPropsWithoutRef<typeof DialogPrimitive.Overlay>
>(({ className, ...props }, ref) => (
  <DialogPrimitive.Overlay ref={ref} className={cn(overlayClasses, className)} {...props} />
));
DialogOverlay.displayName = 'DialogOverlay';

/** The corner close button shared by dialogs and sheets. */
export function DialogCornerClose() {
  return (
    <DialogPrimitive.Close className="lmf-absolute lmf-right-4 lmf-top-4 lmf-rounded-sm lmf-opacity-70 lmf-ring-offset-background lmf-transition-opacity hover:lmf-opacity-100 focus:lmf-outline-none focus:lmf-ring-2 focus:lmf-ring-ring focus:lmf-ring-offset-2 disabled:lmf-pointer-events-none data-[state=open]:lmf-bg-light">
      <X className="lmf-h-4 lmf-w-4" />
      <span className="lmf-sr-only">Close</span>
    </DialogPrimitive.Close>
  );
}

export interface DialogContentProps extends React.ComponentPropsWithoutRef<typeof DialogPrimitive.Content> {
  /** False keeps the dialog in the caller's own tree instead of a portal on the body. */
  portalled?: boolean;
}

export const DialogContent = React.forwardRef<React.ElementRef<typeof DialogPrimitive.Content>, DialogContentProps>(
  ({ className, children, portalled = true, ...props }, ref) => (
    <MaybePortal portalled={portalled}>
      <DialogOverlay />
      <DialogPrimitive.Content ref={ref} className={cn(centredContentClasses, className)} {...props}>
        {children}
        <DialogCornerClose />
      </DialogPrimitive.Content>
    </MaybePortal>
  ),
);
DialogContent.displayName = 'DialogContent';

export const DialogHeader = ({ className, ...props }: React.HTMLAttributes<HTMLDivElement>) => (
  <div className={cn('lmf-flex lmf-flex-col lmf-gap-1.5 lmf-text-center sm:lmf-text-left', className)} {...props} />
);
DialogHeader.displayName = 'DialogHeader';

export const DialogFooter = ({ className, ...props }: React.HTMLAttributes<HTMLDivElement>) => (
  <div
    className={cn('lmf-flex lmf-flex-col-reverse sm:lmf-flex-row sm:lmf-justify-end sm:lmf-gap-2', className)}
    {...props}
  />
);
DialogFooter.displayName = 'DialogFooter';

export const DialogTitle = React.forwardRef<
  React.ElementRef<typeof DialogPrimitive.Title>,
  React.ComponentPropsWithoutRef<typeof DialogPrimitive.Title>
>(({ className, ...props }, ref) => (
  <DialogPrimitive.Title
    ref={ref}
    className={cn('lmf-text-lg lmf-font-semibold lmf-leading-none lmf-tracking-tight', className)}
    {...props}
  />
));
DialogTitle.displayName = 'DialogTitle';

export const DialogDescription = React.forwardRef<
  React.ElementRef<typeof DialogPrimitive.Description>,
  React.ComponentPropsWithoutRef<typeof DialogPrimitive.Description>
>(({ className, ...props }, ref) => (
  <DialogPrimitive.Description ref={ref} className={cn('lmf-text-sm lmf-text-muted-foreground', className)} {...props} />
));
DialogDescription.displayName = 'DialogDescription';
