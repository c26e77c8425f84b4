import * as React from 'react';
import { Label as LabelPrimitive } from 'radix-ui';
import { cn } from '../lib/utils';

export type InputProps = React.InputHTMLAttributes<HTMLInputElement>;

export const Input = React.forwardRef<HTMLInputElement, InputProps>(({ className, type, ...props }, ref) => (
  <input
    type={type}
    ref={ref}
    className={cn(
      'lmf-flex lmf-h-9 lmf-w-full lmf-rounded-md lmf-border lmf-border-input lmf-bg-transparent lmf-px-3 lmf-py-1 lmf-text-sm lmf-shadow-sm lmf-transition-colors file:lmf-border-0 file:lmf-bg-transparent file:lmf-text-sm file:lmf-font-medium placeholder:lmf-text-muted-foreground focus-visible:lmf-outline-none focus-visible:lmf-ring-1 focus-visible:lmf-ring-ring disabled:lmf-cursor-not-allowed disabled:lmf-opacity-50',
      className,
    )}
    {...props}
  />
));
Input.displayName = 'Input';

export type TextareaProps = React.TextareaHTMLAttributes<HTMLTextAreaElement>;

export const Textarea = React.forwardRef<HTMLTextAreaElement, TextareaProps>(({ className, ...props }, ref) => (
  <textarea
    ref={ref}
    className={cn(
      'lmf-flex lmf-min-h-[60px] lmf-w-full lmf-rounded-md lmf-border lmf-border-input lmf-bg-transparent lmf-px-3 lmf-py-2 lmf-text-sm lmf-shadow-sm placeholder:lmf-text-muted-foreground focus-visible:lmf-outline-none focus-visible:lmf-ring-1 focus-visible:lmf-ring-ring disabled:lmf-cursor-not-allowed disabled:lmf-opacity-50',
      className,
    )}
    {...props}
  />
));
Textarea.displayName = 'Textarea';

export const Label = React.forwardRef<
  React.ElementRef<typeof LabelPrimitive.Root>,
  React.ComponentPropsWithoutRef<typeof LabelPrimitive.Root>
>(({ className, ...props }, ref) => (
  <LabelPrimitive.Root
    ref={ref}
    className={cn(
      'lmf-text-sm lmf-font-medium lmf-leading-none peer-disabled:lmf-cursor-not-allowed peer-disabled:lmf-opacity-70',
      className,
    )}
    {...props}
  />
));
Label.displayName = 'Label';

/** One bordered row: the input grows, the parts beside it share the border and square the inner corners. */
export const InputGroup = React.forwardRef<HTMLDivElement, React.HTMLAttributes<HTMLDivElement>>(
  ({ className, ...props }, ref) => (
    <div
      ref={ref}
      className={cn(
        'lmf-flex lmf-w-full lmf-items-stretch [&>input]:lmf-flex-1 [&>*:not(:first-child)]:lmf-rounded-l-none [&>*:not(:last-child)]:lmf-rounded-r-none [&>*:not(:first-child)]:-lmf-ml-px',
        className,
      )}
      {...props}
    />
  ),
);
InputGroup.displayName = 'InputGroup';

const addonClasses =
  'lmf-flex lmf-items-center lmf-rounded-md lmf-border lmf-border-input lmf-bg-muted/30 lmf-px-3 lmf-text-sm lmf-text-muted-foreground';

export const InputGroupPrepend = React.forwardRef<HTMLDivElement, React.HTMLAttributes<HTMLDivElement>>(
  ({ className, ...props }, ref) => <div ref={ref} className={cn(addonClasses, className)} {...props} />,
);
InputGroupPrepend.displayName = 'InputGroupPrepend';

export const InputGroupAppend = React.forwardRef<HTMLDivElement, React.HTMLAttributes<HTMLDivElement>>(
  ({ className, ...props }, ref) => <div ref={ref} className={cn(addonClasses, className)} {...props} />,
);
InputGroupAppend.displayName = 'InputGroupAppend';
