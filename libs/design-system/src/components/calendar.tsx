import * as React from 'react';
import { DayPicker, type ChevronProps } from 'react-day-picker';
import { ChevronLeft, ChevronRight } from 'lucide-react';
import { cn } from '../lib/utils';
import { buttonVariants } from './button';

export type CalendarProps = React.ComponentProps<typeof DayPicker>;

function CalendarChevron({ orientation, className }: ChevronProps) {
  const Icon = orientation === 'left' ? ChevronLeft : ChevronRight;
  return <Icon className={cn('lmf-h-4 lmf-w-4', className)} />;
}

const navButton = cn(
  buttonVariants({ variant: 'outline' }),
  'lmf-absolute lmf-top-0 lmf-h-7 lmf-w-7 lmf-bg-transparent lmf-p-0 lmf-opacity-50 hover:lmf-opacity-100',
);

export function Calendar({ className, classNames, showOutsideDays = true, components, ...props }: CalendarProps) {
  return (
    <DayPicker
      showOutsideDays={showOutsideDays}
      className={cn('lmf-p-3', className)}
      classNames={{
        months: 'lmf-relative lmf-flex lmf-flex-col sm:lmf-flex-row lmf-gap-4',
        month: 'lmf-flex lmf-flex-col lmf-gap-4',
        month_caption: 'lmf-flex lmf-h-7 lmf-items-center lmf-justify-center',
        caption_label: 'lmf-text-sm lmf-font-medium',
        nav: 'lmf-absolute lmf-inset-x-0 lmf-top-0 lmf-flex lmf-justify-between',
        button_previous: cn(navButton, 'lmf-left-1'),
        button_next: cn(navButton, 'lmf-right-1'),
        month_grid: 'lmf-w-full lmf-border-collapse',
        weekdays: 'lmf-flex',
        weekday: 'lmf-w-8 lmf-rounded-md lmf-text-[0.8rem] lmf-font-normal lmf-text-muted-foreground',
        week: 'lmf-mt-2 lmf-flex lmf-w-full',
        day: 'lmf-relative lmf-p-0 lmf-text-center lmf-text-sm focus-within:lmf-relative focus-within:lmf-z-20 [&:has([aria-selected])]:lmf-bg-accent [&:has([aria-selected])]:lmf-rounded-md',
        day_button: cn(
          buttonVariants({ variant: 'ghost' }),
          'lmf-h-8 lmf-w-8 lmf-p-0 lmf-font-normal aria-selected:lmf-opacity-100',
        ),
        range_start: 'lmf-rounded-l-md',
        range_end: 'lmf-rounded-r-md',
        range_middle: '[&>button]:aria-selected:lmf-bg-accent [&>button]:aria-selected:lmf-text-accent-foreground',
        selected:
          '[&>button]:lmf-bg-primary [&>button]:lmf-text-primary-foreground [&>button:hover]:lmf-bg-primary [&>button:hover]:lmf-text-primary-foreground',
        today: '[&>button]:lmf-bg-accent [&>button]:lmf-text-accent-foreground',
        outside: 'lmf-text-muted-foreground lmf-opacity-50',
        disabled: 'lmf-text-muted-foreground lmf-opacity-50',
        hidden: 'lmf-invisible',
        ...classNames,
      }}
      components={{ Chevron: CalendarChevron, ...components }}
      {...props}
    />
  );
}
Calendar.displayName = 'Calendar';
