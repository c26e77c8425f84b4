// A scrolling box of rows of one height that draws only the rows near its visible part: a school's cloud
// may have hundreds of members and its people thousands. Each row tells assistive technology its place in
// the whole list.
import { cn } from '@lumenleaf/design-system';
import { useVirtualizer } from '@tanstack/react-virtual';
import { useRef, type ReactNode } from 'react';

export interface VirtualRowsProps<T> {
  items: readonly T[];
  keyOf(item: T): string;
  rowPx: number;
  /** The list's name for assistive technology, and each row's. */
  label: string;
  labelOf?(item: T): string;
  /** The scrolling box's classes (its height among them). */
  className?: string;
  renderRow(item: T): ReactNode;
}

export function VirtualRows<T>({ items, keyOf, rowPx, label, labelOf, className, renderRow }: VirtualRowsProps<T>) {
  const box = useRef<HTMLDivElement>(null);
  const virtualizer = useVirtualizer({
    count: items.length,
    getScrollElement: () => box.current,
    estimateSize: () => rowPx,
    getItemKey: (index) => keyOf(items[index]!),
    overscan: 6,
    // Before the box is measured (and where nothing is, as in a test's DOM) the first rows still show.
    initialRect: { width: 0, height: 12 * rowPx },
  });
  return (
    <div ref={box} className={cn('lmf-overflow-y-auto', className)}>
      <ul aria-label={label} className="lmf-relative lmf-m-0 lmf-list-none lmf-p-0" style={{ height: virtualizer.getTotalSize() }}>
        {virtualizer.getVirtualItems().map((row) => (
          <li
            key={row.key}
            aria-label={labelOf?.(items[row.index]!)}
            aria-setsize={items.length}
            aria-posinset={row.index + 1}
            className="lmf-absolute lmf-left-0 lmf-top-0 lmf-w-full"
            style={{ height: rowPx, transform: `translateY(${row.start}px)` }}
          >
            {renderRow(items[row.index]!)}
          </li>
        ))}
      </ul>
    </div>
  );
}
