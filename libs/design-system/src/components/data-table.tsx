import * as React from 'react';
import {
  flexRender,
  getCoreRowModel,
  getExpandedRowModel,
  getFilteredRowModel,
  getPaginationRowModel,
  getSortedRowModel,
  useReactTable,
  type Column,
  type ColumnDef,
  type ColumnFiltersState,
  type ExpandedState,
  type Row,
  type SortingState,
  type Updater,
} from '@tanstack/react-table';
import { ArrowDown, ArrowUp, ChevronLeft, ChevronRight, ChevronsLeft, ChevronsRight } from 'lucide-react';
import { cn } from '../lib/utils';
import { Button } from './button';
import { Input } from './input';
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from './select';
import { Table, TableBody, TableCell, TableHead, TableHeader, TableRow } from './table';
import {
  changedFilterColumn,
  FILTER_DEBOUNCE_MS,
  PAGE_SIZES,
  pageWindow,
  visibleOnSmallScreens,
} from './data-table-rules';

declare module '@tanstack/react-table' {
  interface ColumnMeta<TData, TValue> {
    /** Report changes of this column's filter at once instead of after the typing pause. */
    disableFilterDebounce?: boolean;
    /** The column's own filter control, drawn in place of the text box. */
    filterComponent?: (column: Column<TData, TValue>) => React.ReactNode;
  }
}

export interface DataTableProps<TData, TValue = unknown> {
  columns: ColumnDef<TData, TValue>[];
  data: TData[];
  /** Column ids whose cells show a dash for this row. */
  getHiddenColumns?: (row: Row<TData>) => string[];
  renderSubComponent?: (props: { row: Row<TData> }) => React.ReactNode;
  /** Given, the caller pages and filters the data itself and passes the current page. */
  pageCount?: number;
  pageSize?: number;
  /** Given, the pager is shown and this page is the one drawn. */
  pageIndex?: number;
  onPaginationChange?: (pageIndex: number, pageSize: number) => void;
  onSortingChange?: (sorting: SortingState) => void;
  onFilterChange?: (filters: ColumnFiltersState) => void;
  onGetSubRows?: (row: TData, index: number) => TData[] | undefined;
  onGetRowCanExpand?: (row: Row<TData>) => boolean;
  enableExpanding?: boolean;
}

const resolve = <T,>(updater: Updater<T>, old: T): T =>
  typeof updater === 'function' ? (updater as (value: T) => T)(old) : updater;

function headerText<TData, TValue>(column: Column<TData, TValue>): string {
  const header = column.columnDef.header;
  return typeof header === 'string' ? header : column.id;
}

function ColumnFilter<TData, TValue>({ column }: { column: Column<TData, TValue> }) {
  const own = column.columnDef.meta?.filterComponent;
  if (own) return <>{own(column)}</>;
  return (
    <Input
      className="lmf-mt-1 lmf-h-8"
      placeholder={`Filter ${headerText(column)}`}
      value={(column.getFilterValue() as string | undefined) ?? ''}
      onChange={(event) => column.setFilterValue(event.target.value)}
      onClick={(event) => event.stopPropagation()}
    />
  );
}

export function DataTable<TData, TValue = unknown>({
  columns,
  data,
  getHiddenColumns,
  renderSubComponent,
  pageCount,
  pageSize: initialPageSize = 10,
  pageIndex,
  onPaginationChange,
  onSortingChange,
  onFilterChange,
  onGetSubRows,
  onGetRowCanExpand,
  enableExpanding,
}: DataTableProps<TData, TValue>) {
  const [sorting, setSorting] = React.useState<SortingState>([]);
  const [filters, setFilters] = React.useState<ColumnFiltersState>([]);
  const [expanded, setExpanded] = React.useState<ExpandedState>({});
  const [pageSize, setPageSize] = React.useState(initialPageSize);
  const filtersRef = React.useRef(filters);
  const filterTimer = React.useRef<ReturnType<typeof setTimeout>>(undefined);
  const onFilterChangeRef = React.useRef(onFilterChange);
  onFilterChangeRef.current = onFilterChange;

  React.useEffect(() => () => clearTimeout(filterTimer.current), []);

  const paged = pageIndex !== undefined;
  const manual = pageCount !== undefined;

  const table = useReactTable<TData>({
    columns,
    data,
    state: {
      sorting,
      columnFilters: filters,
      expanded,
      ...(paged ? { pagination: { pageIndex, pageSize } } : {}),
    },
    defaultColumn: { enableColumnFilter: false },
    manualPagination: manual,
    manualFiltering: manual,
    manualSorting: onSortingChange !== undefined,
    pageCount: manual ? pageCount : Math.ceil(data.length / pageSize),
    enableExpanding,
    getSubRows: onGetSubRows,
    getRowCanExpand: onGetRowCanExpand ?? ((row) => row.subRows.length > 0 || renderSubComponent !== undefined),
    getCoreRowModel: getCoreRowModel(),
    getSortedRowModel: getSortedRowModel(),
    getFilteredRowModel: getFilteredRowModel(),
    getExpandedRowModel: getExpandedRowModel(),
    ...(paged && !manual ? { getPaginationRowModel: getPaginationRowModel() } : {}),
    onExpandedChange: setExpanded,
    onSortingChange: (updater) => {
      const next = resolve(updater, sorting);
      setSorting(next);
      onSortingChange?.(next);
    },
    onColumnFiltersChange: (updater) => {
      const previous = filtersRef.current;
      const next = resolve(updater, previous);
      filtersRef.current = next;
      setFilters(next);
      const changedId = changedFilterColumn(previous, next, typeof updater !== 'function');
      const immediate = changedId !== undefined && table.getColumn(changedId)?.columnDef.meta?.disableFilterDebounce;
      clearTimeout(filterTimer.current);
      if (immediate) onFilterChangeRef.current?.(next);
      else filterTimer.current = setTimeout(() => onFilterChangeRef.current?.(filtersRef.current), FILTER_DEBOUNCE_MS);
    },
    onPaginationChange: (updater) => {
      const next = resolve(updater, { pageIndex: pageIndex ?? 0, pageSize });
      onPaginationChange?.(next.pageIndex, next.pageSize);
    },
  });

  const visibleColumns = table.getVisibleLeafColumns().length;
  const rows = table.getRowModel().rows;

  return (
    <div className="lmf-w-full">
      <Table>
        <TableHeader>
          {table.getHeaderGroups().map((group) => (
            <TableRow key={group.id} disableHover className="lmf-bg-light">
              {group.headers.map((header) => {
                const sortable = header.column.getCanSort();
                const direction = header.column.getIsSorted();
                return (
                  <TableHead key={header.id} colSpan={header.colSpan} style={{ width: header.getSize() }}>
                    {header.isPlaceholder ? null : (
                      <>
                        <div
                          className={cn('lmf-flex lmf-items-center lmf-gap-1', sortable && 'lmf-cursor-pointer lmf-select-none')}
                          onClick={sortable ? header.column.getToggleSortingHandler() : undefined}
                        >
                          {flexRender(header.column.columnDef.header, header.getContext())}
                          {direction === 'asc' && <ArrowUp aria-label="sorted ascending" className="lmf-h-4 lmf-w-4" />}
                          {direction === 'desc' && <ArrowDown aria-label="sorted descending" className="lmf-h-4 lmf-w-4" />}
                        </div>
                        {header.column.getCanFilter() && <ColumnFilter column={header.column} />}
                      </>
                    )}
                  </TableHead>
                );
              })}
            </TableRow>
          ))}
        </TableHeader>
        <TableBody>
          {rows.length === 0 ? (
            <TableRow>
              <TableCell colSpan={visibleColumns} className="lmf-h-24 lmf-text-center">
                No results.
              </TableCell>
            </TableRow>
          ) : (
            rows.map((row) => {
              const hidden = getHiddenColumns?.(row) ?? [];
              const sub = row.getIsExpanded() && renderSubComponent ? renderSubComponent({ row }) : null;
              return (
                <React.Fragment key={row.id}>
                  <TableRow data-state={row.getIsSelected() ? 'selected' : undefined}>
                    {row.getVisibleCells().map((cell) => (
                      <TableCell key={cell.id}>
                        {hidden.includes(cell.column.id) ? '—' : flexRender(cell.column.columnDef.cell, cell.getContext())}
                      </TableCell>
                    ))}
                  </TableRow>
                  {sub != null && sub !== false && (
                    <TableRow>
                      <TableCell colSpan={visibleColumns}>{sub}</TableCell>
                    </TableRow>
                  )}
                </React.Fragment>
              );
            })
          )}
        </TableBody>
      </Table>
      {paged && (
        <DataTablePager
          pageIndex={pageIndex}
          pageCount={table.getPageCount()}
          pageSize={pageSize}
          onPage={(index) => table.setPageIndex(index)}
          onPageSize={(size) => {
            setPageSize(size);
            onPaginationChange?.(0, size);
          }}
        />
      )}
    </div>
  );
}

interface PagerProps {
  pageIndex: number;
  pageCount: number;
  pageSize: number;
  onPage: (index: number) => void;
  onPageSize: (size: number) => void;
}

interface PagerStepProps {
  label: string;
  disabled: boolean;
  onClick: () => void;
  icon: React.ComponentType<{ className?: string }>;
}

function PagerStep({ label, disabled, onClick, icon: Icon }: PagerStepProps) {
  return (
    <Button variant="outline" size="icon" aria-label={label} disabled={disabled} onClick={onClick}>
      <Icon className="lmf-h-4 lmf-w-4" />
    </Button>
  );
}

function DataTablePager({ pageIndex, pageCount, pageSize, onPage, onPageSize }: PagerProps) {
  const onFirst = pageIndex <= 0;
  const onLast = pageIndex >= pageCount - 1;
  return (
    <div className="lmf-flex lmf-items-center lmf-justify-between lmf-gap-2 lmf-px-2 lmf-py-3">
      <nav aria-label="pagination" className="lmf-flex lmf-items-center lmf-gap-1">
        <PagerStep label="Go to first page" disabled={onFirst} onClick={() => onPage(0)} icon={ChevronsLeft} />
        <PagerStep label="Go to previous page" disabled={onFirst} onClick={() => onPage(pageIndex - 1)} icon={ChevronLeft} />
        {pageWindow(pageIndex, pageCount).map((page) => (
          <Button
            key={page}
            variant={page === pageIndex ? 'outline' : 'ghost'}
            size="icon"
            aria-current={page === pageIndex ? 'page' : undefined}
            className={cn(!visibleOnSmallScreens(page, pageIndex, pageCount) && 'lmf-hidden lg:lmf-inline-flex')}
            onClick={() => onPage(page)}
          >
            {page + 1}
          </Button>
        ))}
        <PagerStep label="Go to next page" disabled={onLast} onClick={() => onPage(pageIndex + 1)} icon={ChevronRight} />
        <PagerStep label="Go to last page" disabled={onLast} onClick={() => onPage(pageCount - 1)} icon={ChevronsRight} />
      </nav>
      <div className="lmf-flex lmf-items-center lmf-gap-2">
        <span className="lmf-text-sm lmf-font-medium">Rows</span>
        <Select value={String(pageSize)} onValueChange={(value) => onPageSize(Number(value))}>
          <SelectTrigger className="lmf-h-8 lmf-w-[70px]" aria-label="Rows">
            <SelectValue placeholder={String(pageSize)} />
          </SelectTrigger>
          <SelectContent side="top">
            {PAGE_SIZES.map((size) => (
              <SelectItem key={size} value={String(size)}>
                {size}
              </SelectItem>
            ))}
          </SelectContent>
        </Select>
      </div>
    </div>
  );
}
