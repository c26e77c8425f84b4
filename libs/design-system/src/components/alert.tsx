import * as React from 'react';
import { cva, type VariantProps } from 'class-variance-authority';
import { cn } from '../lib/utils';

const alertVariants = cva(
  'lmf-relative lmf-w-full lmf-rounded-lg lmf-border lmf-px-4 lmf-py-3 lmf-text-sm [&>svg+div]:lmf-translate-y-[-3px] [&>svg]:lmf-absolute [&>svg]:lmf-left-4 [&>svg]:lmf-top-4 [&>svg]:lmf-text-foreground [&>svg~:is(h5,div)]:lmf-pl-7',
  {
    variants: {
      variant: {
        default: 'lmf-bg-background lmf-text-foreground',
        destructive:
          'lmf-border-destructive/50 lmf-text-destructive dark:lmf-border-destructive [&>svg]:lmf-text-destructive',
      },
    },
    defaultVariants: { variant: 'default' },
  },
);

export const Alert = React.forwardRef<
  HTMLDivElement,
  React.HTMLAttributes<HTMLDivElement> & VariantProps<typeof alertVariants>
>(({ className, variant, ...props }, ref) => (
  <div ref={ref} role="alert" className={cn(alertVariants({ variant }), className)} {...props} />
));
Alert.displayName = 'Alert';

export const AlertTitle = React.forwardRef<HTMLParagraphElement, React.HTMLAttributes<HTMLHeadingElement>>(
  ({ className, ...props }, ref) => (
    <h5 ref={ref} className={cn('lmf-mb-1 lmf-font-medium lmf-leading-none lmf-tracking-tight', className)} {...props} />
  ),
);
AlertTitle.displayName = 'AlertTitle';

export const AlertDescription = React.forwardRef<HTMLParagraphElement, React.HTMLAttributes<HTMLParagraphElement>>(
  ({ className, ...props }, ref) => (
    <div ref={ref} className={cn('lmf-text-sm [&_p]:lmf-leading-relaxed', className)} {...props} />
  ),
);
AlertDescription.displayName = 'AlertDescription';
