import * as React from 'react';
import { Toggle as TogglePrimitive } from 'radix-ui';
import { cva, type VariantProps } from 'class-variance-authority';
import { cn } from '../lib/utils';

export const toggleVariants = cva(
  'lmf-inline-flex lmf-items-center lmf-justify-center lmf-gap-2 lmf-rounded-md lmf-text-sm lmf-font-medium lmf-transition-colors hover:lmf-bg-muted hover:lmf-text-muted-foreground focus-visible:lmf-outline-none focus-visible:lmf-ring-1 focus-visible:lmf-ring-ring disabled:lmf-pointer-events-none disabled:lmf-opacity-50 data-[state=on]:lmf-bg-accent data-[state=on]:lmf-text-accent-foreground data-[selected=true]:lmf-bg-accent data-[selected=true]:lmf-text-accent-foreground',
  {
    variants: {
      variant: {
        default: 'lmf-bg-transparent',
        outline: 'lmf-border lmf-border-input lmf-bg-transparent lmf-shadow-sm hover:lmf-bg-accent hover:lmf-text-accent-foreground',
      },
      size: {
        default: 'lmf-h-9 lmf-px-3',
        sm: 'lmf-h-8 lmf-px-2',
        lg: 'lmf-h-10 lmf-px-3',
      },
    },
    defaultVariants: { variant: 'default', size: 'default' },
  },
);

export type ToggleVariantProps = VariantProps<typeof toggleVariants>;

export const Toggle = React.forwardRef<
  React.ElementRef<typeof TogglePrimitive.Root>,
  React.ComponentPropsWithoutRef<typeof TogglePrimitive.Root> & ToggleVariantProps
>(({ className, variant, size, ...props }, ref) => (
  <TogglePrimitive.Root ref={ref} className={cn(toggleVariants({ variant, size }), className)} {...props} />
));
Toggle.displayName = 'Toggle';
