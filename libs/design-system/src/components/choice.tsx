import * as React from 'react';
import {
  Checkbox as CheckboxPrimitive,
  RadioGroup as RadioGroupPrimitive,
  Slider as SliderPrimitive,
  Switch as SwitchPrimitive,
} from 'radix-ui';
import { Check } from 'lucide-react';
import { cn } from '../lib/utils';

export const Checkbox = React.forwardRef<
  React.ElementRef<typeof CheckboxPrimitive.Root>,
  React.ComponentPropsWithoutRef<typeof CheckboxPrimitive.Root>
>(({ className, ...props }, ref) => (
  <CheckboxPrimitive.Root
    ref={ref}
    className={cn(
      'lmf-peer lmf-h-4 lmf-w-4 lmf-shrink-0 lmf-rounded-sm lmf-border lmf-border-primary lmf-shadow focus-visible:lmf-outline-none focus-visible:lmf-ring-1 focus-visible:lmf-ring-ring disabled:lmf-cursor-not-allowed disabled:lmf-opacity-50 data-[state=checked]:lmf-bg-primary data-[state=checked]:lmf-text-primary-foreground',
      className,
    )}
    {...props}
  >
    <CheckboxPrimitive.Indicator className="lmf-flex lmf-items-center lmf-justify-center lmf-text-current">
      <Check className="lmf-h-4 lmf-w-4" />
    </CheckboxPrimitive.Indicator>
  </CheckboxPrimitive.Root>
));
Checkbox.displayName = 'Checkbox';

export const RadioGroup = React.forwardRef<
  React.ElementRef<typeof RadioGroupPrimitive.Root>,
  React.ComponentPropsWithoutRef<typeof RadioGroupPrimitive.Root>
>(({ className, ...props }, ref) => (
  <RadioGroupPrimitive.Root ref={ref} className={cn('lmf-grid lmf-gap-2', className)} {...props} />
));
RadioGroup.displayName = 'RadioGroup';

export const RadioGroupItem = React.forwardRef<
  React.ElementRef<typeof RadioGroupPrimitive.Item>,
  React.ComponentPropsWithoutRef<typeof RadioGroupPrimitive.Item>
>(({ className, ...props }, ref) => (
  <RadioGroupPrimitive.Item
    ref={ref}
    className={cn(
      'lmf-aspect-square lmf-h-4 lmf-w-4 lmf-rounded-full lmf-border lmf-border-primary lmf-text-primary lmf-shadow focus:lmf-outline-none focus-visible:lmf-ring-1 focus-visible:lmf-ring-ring disabled:lmf-cursor-not-allowed disabled:lmf-opacity-50',
      className,
    )}
    {...props}
  >
    <RadioGroupPrimitive.Indicator className="lmf-flex lmf-items-center lmf-justify-center">
      <span className="lmf-h-2.5 lmf-w-2.5 lmf-rounded-full lmf-bg-primary" />
    </RadioGroupPrimitive.Indicator>
  </RadioGroupPrimitive.Item>
));
RadioGroupItem.displayName = 'RadioGroupItem';

export const Switch = React.forwardRef<
  React.ElementRef<typeof SwitchPrimitive.Root>,
  React.ComponentPropsWithoutRef<typeof SwitchPrimitive.Root>
>(({ className, ...props }, ref) => (
  <SwitchPrimitive.Root
    ref={ref}
    className={cn(
      'lmf-peer lmf-inline-flex lmf-h-5 lmf-w-9 lmf-shrink-0 lmf-cursor-pointer lmf-items-center lmf-rounded-full lmf-border-2 lmf-border-transparent lmf-shadow-sm lmf-transition-colors focus-visible:lmf-outline-none focus-visible:lmf-ring-2 focus-visible:lmf-ring-ring focus-visible:lmf-ring-offset-2 focus-visible:lmf-ring-offset-background disabled:lmf-cursor-not-allowed disabled:lmf-opacity-50 data-[state=checked]:lmf-bg-primary data-[state=unchecked]:lmf-bg-input',
      className,
    )}
    {...props}
  >
    <SwitchPrimitive.Thumb className="lmf-pointer-events-none lmf-block lmf-h-4 lmf-w-4 lmf-rounded-full lmf-bg-background lmf-shadow-lg lmf-ring-0 lmf-transition-transform data-[state=checked]:lmf-translate-x-4 data-[state=unchecked]:lmf-translate-x-0" />
  </SwitchPrimitive.Root>
));
Switch.displayName = 'Switch';

export const Slider = React.forwardRef<
  React.ElementRef<typeof SliderPrimitive.Root>,
  React.ComponentPropsWithoutRef<typeof SliderPrimitive.Root>
>(({ className, ...props }, ref) => (
  <SliderPrimitive.Root
    ref={ref}
    className={cn('lmf-relative lmf-flex lmf-w-full lmf-touch-none lmf-select-none lmf-items-center', className)}
    {...props}
  >
    <SliderPrimitive.Track className="lmf-relative lmf-h-1.5 lmf-w-full lmf-grow lmf-overflow-hidden lmf-rounded-full lmf-bg-primary/20">
      <SliderPrimitive.Range className="lmf-absolute lmf-h-full lmf-bg-primary" />
    </SliderPrimitive.Track>
    {(props.value ?? props.defaultValue ?? [0]).map((_, index) => (
      <SliderPrimitive.Thumb
        key={index}
        className="lmf-block lmf-h-4 lmf-w-4 lmf-rounded-full lmf-border lmf-border-primary/50 lmf-bg-background lmf-shadow lmf-transition-colors focus-visible:lmf-outline-none focus-visible:lmf-ring-1 focus-visible:lmf-ring-ring disabled:lmf-pointer-events-none disabled:lmf-opacity-50"
      />
    ))}
  </SliderPrimitive.Root>
));
Slider.displayName = 'Slider';
