// The parts a dropdown menu and a menubar share. Both primitives are built on the same menu, so their parts
// take the same props; one factory draws them alike.
import * as React from 'react';
import { type DropdownMenu as DropdownMenuPrimitive } from 'radix-ui';
import { Check, ChevronRight, Circle } from 'lucide-react';
import { cn } from '../lib/utils';

type MenuPrimitives = Pick<
  typeof DropdownMenuPrimitive,
  'Item' | 'CheckboxItem' | 'RadioItem' | 'ItemIndicator' | 'Label' | 'Separator' | 'SubTrigger' | 'SubContent'
>;

type PartProps<K extends keyof MenuPrimitives> = React.ComponentPropsWithoutRef<MenuPrimitives[K]>;
type PartElement<K extends keyof MenuPrimitives> = React.ElementRef<MenuPrimitives[K]>;

export const menuContentClasses =
  'lmf-z-50 lmf-overflow-hidden lmf-rounded-md lmf-border lmf-bg-popover lmf-p-1 lmf-text-popover-foreground lmf-shadow-md data-[state=open]:lmf-animate-in data-[state=closed]:lmf-animate-out data-[state=closed]:lmf-fade-out-0 data-[state=open]:lmf-fade-in-0 data-[state=closed]:lmf-zoom-out-95 data-[state=open]:lmf-zoom-in-95 data-[side=bottom]:lmf-slide-in-from-top-2 data-[side=left]:lmf-slide-in-from-right-2 data-[side=right]:lmf-slide-in-from-left-2 data-[side=top]:lmf-slide-in-from-bottom-2';

const itemClasses =
  'lmf-relative lmf-flex lmf-cursor-default lmf-select-none lmf-items-center lmf-gap-2 lmf-rounded-sm lmf-px-2 lmf-py-1.5 lmf-text-sm lmf-outline-none lmf-transition-colors focus:lmf-bg-light focus:lmf-text-light-foreground data-[disabled]:lmf-pointer-events-none data-[disabled]:lmf-opacity-50';

const markedItemClasses =
  'lmf-relative lmf-flex lmf-cursor-default lmf-select-none lmf-items-center lmf-rounded-sm lmf-py-1.5 lmf-pl-8 lmf-pr-2 lmf-text-sm lmf-outline-none lmf-transition-colors focus:lmf-bg-light focus:lmf-text-light-foreground data-[disabled]:lmf-pointer-events-none data-[disabled]:lmf-opacity-50';

const markClasses = 'lmf-absolute lmf-left-2 lmf-flex lmf-h-3.5 lmf-w-3.5 lmf-items-center lmf-justify-center';

/** Two rem of left room, lining an item up with marked items. */
const insetClass = 'lmf-pl-8';

export function menuParts(P: MenuPrimitives, prefix: string) {
  const SubTrigger = React.forwardRef<PartElement<'SubTrigger'>, PartProps<'SubTrigger'> & { inset?: boolean }>(
    ({ className, inset, children, ...props }, ref) => (
      <P.SubTrigger
        ref={ref}
        className={cn(
          'lmf-flex lmf-cursor-default lmf-select-none lmf-items-center lmf-rounded-sm lmf-px-2 lmf-py-1.5 lmf-text-sm lmf-outline-none focus:lmf-bg-light data-[state=open]:lmf-bg-light',
          inset && insetClass,
          className,
        )}
        {...props}
      >
        {children}
        <ChevronRight className="lmf-ml-auto lmf-h-4 lmf-w-4" />
      </P.SubTrigger>
    ),
  );
  SubTrigger.displayName = `${prefix}SubTrigger`;

  const SubContent = React.forwardRef<PartElement<'SubContent'>, PartProps<'SubContent'>>(({ className, ...props }, ref) => (
    <P.SubContent ref={ref} className={cn(menuContentClasses, 'lmf-min-w-[8rem] lmf-shadow-lg', className)} {...props} />
  ));
  SubContent.displayName = `${prefix}SubContent`;

  const Item = React.forwardRef<PartElement<'Item'>, PartProps<'Item'> & { inset?: boolean }>(
    ({ className, inset, ...props }, ref) => (
      <P.Item ref={ref} className={cn(itemClasses, inset && insetClass, className)} {...props} />
    ),
  );
  Item.displayName = `${prefix}Item`;

  const CheckboxItem = React.forwardRef<PartElement<'CheckboxItem'>, PartProps<'CheckboxItem'>>(
    ({ className, children, ...props }, ref) => (
      <P.CheckboxItem ref={ref} className={cn(markedItemClasses, className)} {...props}>
        <span className={markClasses}>
          <P.ItemIndicator>
            <Check className="lmf-h-4 lmf-w-4" />
          </P.ItemIndicator>
        </span>
        {children}
      </P.CheckboxItem>
    ),
  );
  CheckboxItem.displayName = `${prefix}CheckboxItem`;

  const RadioItem = React.forwardRef<PartElement<'RadioItem'>, PartProps<'RadioItem'>>(
    ({ className, children, ...props }, ref) => (
      <P.RadioItem ref={ref} className={cn(markedItemClasses, className)} {...props}>
        <span className={markClasses}>
          <P.ItemIndicator>
            <Circle className="lmf-h-2 lmf-w-2 lmf-fill-current" />
          </P.ItemIndicator>
        </span>
        {children}
      </P.RadioItem>
    ),
  );
  RadioItem.displayName = `${prefix}RadioItem`;

  const Label = React.forwardRef<PartElement<'Label'>, PartProps<'Label'> & { inset?: boolean }>(
    ({ className, inset, ...props }, ref) => (
      <P.Label ref={ref} className={cn('lmf-px-2 lmf-py-1.5 lmf-text-sm lmf-font-semibold', inset && insetClass, className)} {...props} />
    ),
  );
  Label.displayName = `${prefix}Label`;

  const Separator = React.forwardRef<PartElement<'Separator'>, PartProps<'Separator'>>(({ className, ...props }, ref) => (
    <P.Separator ref={ref} className={cn('-lmf-mx-1 lmf-my-1 lmf-h-px lmf-bg-muted', className)} {...props} />
  ));
  Separator.displayName = `${prefix}Separator`;

  const Shortcut = ({ className, ...props }: React.HTMLAttributes<HTMLSpanElement>) => (
    <span className={cn('lmf-ml-auto lmf-text-xs lmf-tracking-widest lmf-opacity-60', className)} {...props} />
  );
  Shortcut.displayName = `${prefix}Shortcut`;

  return { SubTrigger, SubContent, Item, CheckboxItem, RadioItem, Label, Separator, Shortcut };
}
