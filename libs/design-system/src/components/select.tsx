import * as React from 'react';
import { Select as SelectPrimitive } from 'radix-ui';
import { Check, ChevronDown, ChevronUp, ChevronsUpDown } from 'lucide-react';
import { cn } from '../lib/utils';

export const Select = SelectPrimitive.Root;
export const SelectGroup = SelectPrimitive.Group;
export const SelectValue = SelectPrimitive.Value;

export const SelectTrigger = React.forwardRef<
  React.ElementRef<typeof SelectPrimitive.Trigger>,
  React.ComponentPropsWithoutRef<typeof SelectPrimitive.Trigger>
>(({ className, children, ...props }, ref) => (
  <SelectPrimitive.Trigger
    ref={ref}
    className={cn(
      'lmf-flex lmf-h-9 lmf-w-full lmf-items-center lmf-justify-between lmf-whitespace-nowrap lmf-rounded-md lmf-border lmf-border-input lmf-bg-transparent lmf-px-3 lmf-py-2 lmf-text-sm lmf-shadow-sm lmf-ring-offset-background placeholder:lmf-text-muted-foreground focus:lmf-outline-none focus:lmf-ring-1 focus:lmf-ring-ring disabled:lmf-cursor-not-allowed disabled:lmf-opacity-50 [&>span]:lmf-line-clamp-1',
      className,
    )}
    {...props}
  >
    {children}
    <SelectPrimitive.Icon asChild>
      <ChevronsUpDown className="lmf-h-4 lmf-w-4 lmf-opacity-50" />
    </SelectPrimitive.Icon>
  </SelectPrimitive.Trigger>
));
SelectTrigger.displayName = 'SelectTrigger';

export const SelectScrollUpButton = React.forwardRef<
  React.ElementRef<typeof SelectPrimitive.ScrollUpButton>,
  React.ComponentPropsWithoutRef<typeof SelectPrimitive.ScrollUpButton>
>(({ className, ...props }, ref) => (
  <SelectPrimitive.ScrollUpButton
    ref={ref}
    className={cn('lmf-flex lmf-cursor-default lmf-items-center lmf-justify-center lmf-py-1', className)}
    {...props}
  >
    <ChevronUp className="lmf-h-4 lmf-w-4" />
  </SelectPrimitive.ScrollUpButton>
));
SelectScrollUpButton.displayName = 'SelectScrollUpButton';

export const SelectScrollDownButton = React.forwardRef<
  React.ElementRef<typeof SelectPrimitive.ScrollDownButton>,
  React.ComponentPropsWithoutRef<typeof SelectPrimitive.ScrollDownButton>
>(({ className, ...props }, ref) => (
  <SelectPrimitive.ScrollDownButton
    ref={ref}
    className={cn('lmf-flex lmf-cursor-default lmf-items-center lmf-justify-center lmf-py-1', className)}
    {...props}
  >
    <ChevronDown className="lmf-h-4 lmf-w-4" />
  </SelectPrimitive.ScrollDownButton>
));
SelectScrollDownButton.displayName = 'SelectScrollDownButton';

export interface SelectContentProps extends React.ComponentPropsWithoutRef<typeof SelectPrimitive.Content> {
  /** False renders the list in place instead of in a portal on the body. */
  portalled?: boolean;
}

// Select menus stack at 2100, above popovers and legacy modals' backdrops.
export const SelectContent = React.forwardRef<React.ElementRef<typeof SelectPrimitive.Content>, SelectContentProps>(
  ({ className, children, position = 'popper', portalled = true, ...props }, ref) => {
    const content = (
      <SelectPrimitive.Content
        ref={ref}
        position={position}
        className={cn(
          'lmf-relative lmf-z-[2100] lmf-max-h-96 lmf-min-w-[8rem] lmf-overflow-hidden lmf-rounded-md lmf-border lmf-bg-popover lmf-text-popover-foreground lmf-shadow-md data-[state=open]:lmf-animate-in data-[state=closed]:lmf-animate-out data-[state=closed]:lmf-fade-out-0 data-[state=open]:lmf-fade-in-0 data-[state=closed]:lmf-zoom-out-95 data-[state=open]:lmf-zoom-in-95 data-[side=bottom]:lmf-slide-in-from-top-2 data-[side=left]:lmf-slide-in-from-right-2 data-[side=right]:lmf-slide-in-from-left-2 data-[side=top]:lmf-slide-in-from-bottom-2',
          position === 'popper' &&
            'data-[side=bottom]:lmf-translate-y-1 data-[side=left]:-lmf-translate-x-1 data-[side=right]:lmf-translate-x-1 data-[side=top]:-lmf-translate-y-1',
          className,
        )}
        {...props}
      >
        <SelectScrollUpButton />
        <SelectPrimitive.Viewport
          className={cn(
            'lmf-p-1',
            position === 'popper' &&
              'lmf-h-[var(--radix-select-trigger-height)] lmf-w-full lmf-min-w-[var(--radix-select-trigger-width)]',
          )}
        >
          {children}
        </SelectPrimitive.Viewport>
        <SelectScrollDownButton />
      </SelectPrimitive.Content>
    );
    return portalled ? <SelectPrimitive.Portal>{content}</SelectPrimitive.Portal> : content;
  },
);
SelectContent.displayName = 'SelectContent';

export const SelectLabel = React.forwardRef<
  React.ElementRef<typeof SelectPrimitive.Label>,
  React.ComponentPropsWithoutRef<typeof SelectPrimitive.Label>
>(({ className, ...props }, ref) => (
  <SelectPrimitive.Label ref={ref} className={cn('lmf-px-2 lmf-py-1.5 lmf-text-sm lmf-font-semibold', className)} {...props} />
));
SelectLabel.displayName = 'SelectLabel';

export const SelectItem = React.forwardRef<
  React.ElementRef<typeof SelectPrimitive.Item>,
  React.ComponentPropsWithoutRef<typeof SelectPrimitive.Item>
>(({ className, children, ...props }, ref) => (
  <SelectPrimitive.Item
    ref={ref}
    className={cn(
      'lmf-relative lmf-flex lmf-w-full lmf-cursor-default lmf-select-none lmf-items-center lmf-rounded-sm lmf-py-1.5 lmf-pl-2 lmf-pr-8 lmf-text-sm lmf-outline-none focus:lmf-bg-light focus:lmf-text-light-foreground data-[disabled]:lmf-pointer-events-none data-[disabled]:lmf-opacity-50',
      className,
    )}
    {...props}
  >
    <span className="lmf-absolute lmf-right-2 lmf-flex lmf-h-3.5 lmf-w-3.5 lmf-items-center lmf-justify-center">
      <SelectPrimitive.ItemIndicator>
        <Check className="lmf-h-4 lmf-w-4" />
      </SelectPrimitive.ItemIndicator>
    </span>
    <SelectPrimitive.ItemText>{children}</SelectPrimitive.ItemText>
  </SelectPrimitive.Item>
));
SelectItem.displayName = 'SelectItem';

export const SelectSeparator = React.forwardRef<
  React.ElementRef<typeof SelectPrimitive.Separator>,
  React.ComponentPropsWithoutRef<typeof SelectPrimitive.Separator>
>(({ className, ...props }, ref) => (
  <SelectPrimitive.Separator ref={ref} className={cn('-lmf-mx-1 lmf-my-1 lmf-h-px lmf-bg-muted', className)} {...props} />
));
SelectSeparator.displayName = 'SelectSeparator';
