import * as React from 'react';
import { cva, type VariantProps } from 'class-variance-authority';
import { cn } from '../lib/utils';

export const badgeVariants = cva(
  'lmf-inline-flex lmf-items-center lmf-rounded-md lmf-border lmf-px-2.5 lmf-py-0.5 lmf-text-xs lmf-font-semibold lmf-transition-colors focus:lmf-outline-none focus:lmf-ring-2 focus:lmf-ring-ring focus:lmf-ring-offset-2',
  {
    variants: {
      variant: {
        default: 'lmf-border-transparent lmf-bg-primary lmf-text-primary-foreground lmf-shadow hover:lmf-bg-primary/80',
        secondary: 'lmf-border-transparent lmf-bg-secondary lmf-text-secondary-foreground hover:lmf-bg-secondary/80',
        destructive:
          'lmf-border-transparent lmf-bg-destructive lmf-text-destructive-foreground lmf-shadow hover:lmf-bg-destructive/80',
        outline: 'lmf-text-foreground',
      },
    },
    defaultVariants: { variant: 'default' },
  },
);

export interface BadgeProps extends React.HTMLAttributes<HTMLDivElement>, VariantProps<typeof badgeVariants> {}

export const Badge = React.forwardRef<HTMLDivElement, BadgeProps>(({ className, variant, ...props }, ref) => (
  <div ref={ref} className={cn(badgeVariants({ variant }), className)} {...props} />
));
Badge.displayName = 'Badge';
