import * as React from 'react';
import { Accordion as AccordionPrimitive } from 'radix-ui';
import { ChevronDown } from 'lucide-react';
import { cn } from '../lib/utils';

export const Accordion = AccordionPrimitive.Root;

export const AccordionItem = React.forwardRef<
  React.ElementRef<typeof AccordionPrimitive.Item>,
  React.ComponentPropsWithoutRef<typeof AccordionPrimitive.Item>
>(({ className, ...props }, ref) => (
  <AccordionPrimitive.Item ref={ref} className={cn('lmf-border-b', className)} {...props} />
));
AccordionItem.displayName = 'AccordionItem';

export const AccordionTrigger = React.forwardRef<
  React.ElementRef<typeof AccordionPrimitive.Trigger>,
  React.ComponentPropsWithoutRef<typeof AccordionPrimitive.Trigger>
>(({ className, children, ...props }, ref) => (
  <AccordionPrimitive.Header className="lmf-flex">
    <AccordionPrimitive.Trigger
      ref={ref}
      className={cn(
        'lmf-flex lmf-flex-1 lmf-items-center lmf-justify-between lmf-py-4 lmf-text-sm lmf-font-medium lmf-transition-all hover:lmf-underline [&[data-state=open]>svg]:lmf-rotate-180',
        className,
      )}
      {...props}
    >
      {children}
      <ChevronDown className="lmf-h-4 lmf-w-4 lmf-shrink-0 lmf-text-muted-foreground lmf-transition-transform lmf-duration-200" />
    </AccordionPrimitive.Trigger>
  </AccordionPrimitive.Header>
));
AccordionTrigger.displayName = 'AccordionTrigger';

export const AccordionContent = React.forwardRef<
  React.ElementRef<typeof AccordionPrimitive.Content>,
  React.ComponentPropsWithoutRef<typeof AccordionPrimitive.Content>
>(({ className, children, ...props }, ref) => (
  <AccordionPrimitive.Content
    ref={ref}
    className="lmf-overflow-hidden lmf-text-sm data-[state=closed]:lmf-animate-accordion-up data-[state=open]:lmf-animate-accordion-down"
    {...props}
  >
    <div className={cn('lmf-pb-4 lmf-pt-0', className)}>{children}</div>
  </AccordionPrimitive.Content>
));
AccordionContent.displayName = 'AccordionContent';
