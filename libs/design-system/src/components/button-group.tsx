import * as React from 'react';
import { cn } from '../lib/utils';

/** A full-width row of buttons that share their borders: inner corners square, outer ones rounded. */
export const ButtonGroup = React.forwardRef<HTMLDivElement, React.HTMLAttributes<HTMLDivElement>>(
  ({ className, ...props }, ref) => (
    <div
      ref={ref}
      role="group"
      className={cn(
        'lmf-flex lmf-w-full [&>*]:lmf-flex-1 [&>*]:lmf-rounded-none [&>*:first-child]:lmf-rounded-l-md [&>*:last-child]:lmf-rounded-r-md [&>*:not(:first-child)]:-lmf-ml-px',
        className,
      )}
      {...props}
    />
  ),
);
ButtonGroup.displayName = 'ButtonGroup';
