import * as React from 'react';
import { ToggleGroup as ToggleGroupPrimitive } from 'radix-ui';
import { cn } from '../lib/utils';
import { toggleVariants, type ToggleVariantProps } from './toggle';

type GroupValue = string | string[];

interface ToggleGroupState extends ToggleVariantProps {
  value: GroupValue;
}

const ToggleGroupContext = React.createContext<ToggleGroupState>({ value: '' });

type RootProps = React.ComponentPropsWithoutRef<typeof ToggleGroupPrimitive.Root>;
type SharedProps = Omit<RootProps, 'type' | 'value' | 'defaultValue' | 'onValueChange'> &
  ToggleVariantProps & {
    /** Refuses a change that would leave no item pressed. */
    ensureValue?: boolean;
  };

export type ToggleGroupProps = SharedProps &
  (
    | { type: 'single'; value?: string; defaultValue?: string; onValueChange?: (value: string) => void }
    | { type: 'multiple'; value?: string[]; defaultValue?: string[]; onValueChange?: (value: string[]) => void }
  );

const isEmpty = (value: GroupValue) => value.length === 0;

export const ToggleGroup = React.forwardRef<React.ElementRef<typeof ToggleGroupPrimitive.Root>, ToggleGroupProps>(
  (props, ref) => {
    const { type, value: controlled, defaultValue, onValueChange, ensureValue, variant, size, className, children, ...rest } =
      props;
    const [own, setOwn] = React.useState<GroupValue>(defaultValue ?? (type === 'single' ? '' : []));
    const value = controlled ?? own;

    const change = (next: GroupValue) => {
      if (ensureValue && isEmpty(next)) return;
      setOwn(next);
      (onValueChange as ((v: GroupValue) => void) | undefined)?.(next);
    };

    const classes = cn('lmf-flex lmf-items-center lmf-justify-center [&>*:not(:first-child)]:-lmf-ml-px', className);
    const state = { value, variant, size };
    return (
      <ToggleGroupContext.Provider value={state}>
        {type === 'single' ? (
          <ToggleGroupPrimitive.Root
            ref={ref}
            type="single"
            value={value as string}
            onValueChange={change}
            className={classes}
            {...rest}
          >
            {children}
          </ToggleGroupPrimitive.Root>
        ) : (
          <ToggleGroupPrimitive.Root
            ref={ref}
            type="multiple"
            value={value as string[]}
            onValueChange={change}
            className={classes}
            {...rest}
          >
            {children}
          </ToggleGroupPrimitive.Root>
        )}
      </ToggleGroupContext.Provider>
    );
  },
);
ToggleGroup.displayName = 'ToggleGroup';

export const ToggleGroupItem = React.forwardRef<
  React.ElementRef<typeof ToggleGroupPrimitive.Item>,
  React.ComponentPropsWithoutRef<typeof ToggleGroupPrimitive.Item> & ToggleVariantProps
>(({ className, children, variant, size, value, ...props }, ref) => {
  const group = React.useContext(ToggleGroupContext);
  const selected = Array.isArray(group.value) ? group.value.includes(value) : group.value === value;
  return (
    <ToggleGroupPrimitive.Item
      ref={ref}
      value={value}
      data-selected={selected}
      className={cn(
        toggleVariants({ variant: group.variant ?? variant, size: group.size ?? size }),
        'lmf-rounded-none first:lmf-rounded-l-md last:lmf-rounded-r-md',
        className,
      )}
      {...props}
    >
      {children}
    </ToggleGroupPrimitive.Item>
  );
});
ToggleGroupItem.displayName = 'ToggleGroupItem';
