import * as React from 'react';
import { Tabs as TabsPrimitive } from 'radix-ui';
import { cn } from '../lib/utils';

export const Tabs = TabsPrimitive.Root;

export const TabsList = React.forwardRef<
  React.ElementRef<typeof TabsPrimitive.List>,
  React.ComponentPropsWithoutRef<typeof TabsPrimitive.List>
>(({ className, ...props }, ref) => (
  <TabsPrimitive.List
    ref={ref}
    className={cn(
      'lmf-inline-flex lmf-h-9 lmf-items-center lmf-justify-center lmf-rounded-lg lmf-bg-muted lmf-p-1 lmf-text-muted-foreground',
      className,
    )}
    {...props}
  />
));
TabsList.displayName = 'TabsList';

export const TabsTrigger = React.forwardRef<
  React.ElementRef<typeof TabsPrimitive.Trigger>,
  React.ComponentPropsWithoutRef<typeof TabsPrimitive.Trigger>
>(({ className, ...props }, ref) => (
  <TabsPrimitive.Trigger
    ref={ref}
    className={cn(
      'lmf-inline-flex lmf-items-center lmf-justify-center lmf-whitespace-nowrap lmf-rounded-md lmf-px-3 lmf-py-1 lmf-text-sm lmf-font-medium lmf-ring-offset-background lmf-transition-all focus-visible:lmf-outline-none focus-visible:lmf-ring-2 focus-visible:lmf-ring-ring focus-visible:lmf-ring-offset-2 disabled:lmf-pointer-events-none disabled:lmf-opacity-50 data-[state=active]:lmf-bg-background data-[state=active]:lmf-text-foreground data-[state=active]:lmf-shadow',
      className,
    )}
    {...props}
  />
));
TabsTrigger.displayName = 'TabsTrigger';

export const TabsContent = React.forwardRef<
  React.ElementRef<typeof TabsPrimitive.Content>,
  React.ComponentPropsWithoutRef<typeof TabsPrimitive.Content>
>(({ className, ...props }, ref) => (
  <TabsPrimitive.Content
    ref={ref}
    className={cn(
      'lmf-mt-2 lmf-ring-offset-background focus-visible:lmf-outline-none focus-visible:lmf-ring-2 focus-visible:lmf-ring-ring focus-visible:lmf-ring-offset-2',
      className,
    )}
    {...props}
  />
));
TabsContent.displayName = 'TabsContent';
