import * as React from 'react';
import { Slot } from 'radix-ui';
import { cva, type VariantProps } from 'class-variance-authority';
import { cn } from '../lib/utils';

export const buttonVariants = cva(
  'lmf-inline-flex lmf-items-center lmf-justify-center lmf-gap-2 lmf-whitespace-nowrap lmf-rounded-md lmf-text-sm lmf-font-medium lmf-transition-colors focus-visible:lmf-outline-none focus-visible:lmf-ring-1 focus-visible:lmf-ring-ring disabled:lmf-pointer-events-none disabled:lmf-opacity-50',
  {
    variants: {
      variant: {
        default: 'lmf-bg-primary lmf-text-primary-foreground lmf-shadow hover:lmf-bg-primary/90',
        destructive: 'lmf-bg-destructive lmf-text-destructive-foreground lmf-shadow-sm hover:lmf-bg-destructive/90',
        outline:
          'lmf-border lmf-border-input lmf-bg-background lmf-shadow-sm hover:lmf-bg-light hover:lmf-text-light-foreground',
        secondary: 'lmf-bg-secondary lmf-text-secondary-foreground lmf-shadow-sm hover:lmf-bg-secondary/80',
        ghost: 'hover:lmf-bg-light hover:lmf-text-light-foreground',
        link: 'lmf-text-primary lmf-underline-offset-4 hover:lmf-underline',
      },
      size: {
        default: 'lmf-h-9 lmf-px-4 lmf-py-2',
        sm: 'lmf-h-8 lmf-px-3 lmf-text-xs',
        lg: 'lmf-h-10 lmf-px-8',
        icon: 'lmf-h-9 lmf-w-9',
      },
    },
    defaultVariants: { variant: 'default', size: 'default' },
  },
);

export type ButtonVariant = NonNullable<VariantProps<typeof buttonVariants>['variant']>;
export type ButtonSize = NonNullable<VariantProps<typeof buttonVariants>['size']>;

export interface ButtonProps
  extends React.ButtonHTMLAttributes<HTMLButtonElement>,
    VariantProps<typeof buttonVariants> {
  /** Draws the button's style on the only child (an anchor, a router link) instead of a button. */
  asChild?: boolean;
}

export const Button = React.forwardRef<HTMLButtonElement, ButtonProps>(
  ({ className, variant, size, asChild = false, ...props }, ref) => {
    const Comp = asChild ? Slot.Root : 'button';
    return <Comp ref={ref} className={cn(buttonVariants({ variant, size }), className)} {...props} />;
  },
);
Button.displayName = 'Button';
