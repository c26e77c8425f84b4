import * as React from 'react';
import { ChevronLeft, ChevronRight, Ellipsis } from 'lucide-react';
import { cn } from '../lib/utils';
import { buttonVariants, type ButtonProps } from './button';

export const Pagination = ({ className, ...props }: React.ComponentProps<'nav'>) => (
  <nav
    role="navigation"
    aria-label="pagination"
    className={cn('lmf-mx-auto lmf-flex lmf-w-full lmf-justify-center', className)}
    {...props}
  />
);
Pagination.displayName = 'Pagination';

export const PaginationContent = React.forwardRef<HTMLUListElement, React.ComponentProps<'ul'>>(
  ({ className, ...props }, ref) => (
    <ul ref={ref} className={cn('lmf-flex lmf-flex-row lmf-items-center lmf-gap-1', className)} {...props} />
  ),
);
PaginationContent.displayName = 'PaginationContent';

export const PaginationItem = React.forwardRef<HTMLLIElement, React.ComponentProps<'li'>>(
  ({ className, ...props }, ref) => <li ref={ref} className={cn('', className)} {...props} />,
);
PaginationItem.displayName = 'PaginationItem';

export type PaginationLinkProps = { isActive?: boolean } & Pick<ButtonProps, 'size'> & React.ComponentProps<'a'>;

export const PaginationLink = ({ className, isActive, size = 'icon', ...props }: PaginationLinkProps) => (
  <a
    aria-current={isActive ? 'page' : undefined}
    className={cn(buttonVariants({ variant: isActive ? 'outline' : 'ghost', size }), className)}
    {...props}
  />
);
PaginationLink.displayName = 'PaginationLink';

export const PaginationPrevious = ({ className, ...props }: React.ComponentProps<typeof PaginationLink>) => (
  <PaginationLink aria-label="Go to previous page" size="default" className={cn('lmf-gap-1 lmf-pl-2.5', className)} {...props}>
    <ChevronLeft className="lmf-h-4 lmf-w-4" />
    <span className="lmf-hidden xl:lmf-inline">Previous</span>
  </PaginationLink>
);
PaginationPrevious.displayName = 'PaginationPrevious';

export const PaginationNext = ({ className, ...props }: React.ComponentProps<typeof PaginationLink>) => (
  <PaginationLink aria-label="Go to next page" size="default" className={cn('lmf-gap-1 lmf-pr-2.5', className)} {...props}>
    <span className="lmf-hidden xl:lmf-inline">Next</span>
    <ChevronRight className="lmf-h-4 lmf-w-4" />
  </PaginationLink>
);
PaginationNext.displayName = 'PaginationNext';

export const PaginationEllipsis = ({ className, ...props }: React.ComponentProps<'span'>) => (
  <span className={cn('lmf-flex lmf-h-9 lmf-w-9 lmf-items-center lmf-justify-center', className)} {...props}>
    <Ellipsis aria-hidden className="lmf-h-4 lmf-w-4" />
    <span className="lmf-sr-only">More pages</span>
  </span>
);
PaginationEllipsis.displayName = 'PaginationEllipsis';
