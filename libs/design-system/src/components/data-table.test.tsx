import { act, fireEvent, render, screen } from '@testing-library/react';
import type { ColumnDef } from '@tanstack/react-table';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { DataTable } from './data-table';

interface Book {
  title: string;
  author: string;
}

const columns: ColumnDef<Book>[] = [
  { id: 'title', accessorKey: 'title', header: 'Title', enableColumnFilter: true },
  {
    id: 'author',
    accessorKey: 'author',
    header: 'Author',
    enableColumnFilter: true,
    meta: { disableFilterDebounce: true },
  },
];

const books: Book[] = [
  { title: 'Rivers', author: 'Ann' },
  { title: 'Stars', author: 'Bo' },
];

describe('DataTable', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('reports filter changes 600 ms after the last one, or at once for a column that asks for it', () => {
    const onFilterChange = vi.fn();
    render(<DataTable columns={columns} data={books} onFilterChange={onFilterChange} />);

    fireEvent.change(screen.getByPlaceholderText('Filter Title'), { target: { value: 'R' } });
    act(() => vi.advanceTimersByTime(400));
    fireEvent.change(screen.getByPlaceholderText('Filter Title'), { target: { value: 'Ri' } });
    act(() => vi.advanceTimersByTime(599));
    expect(onFilterChange).not.toHaveBeenCalled();
    act(() => vi.advanceTimersByTime(1));
    expect(onFilterChange).toHaveBeenCalledExactlyOnceWith([{ id: 'title', value: 'Ri' }]);
    expect(screen.queryByText('Stars')).toBeNull();

    fireEvent.change(screen.getByPlaceholderText('Filter Author'), { target: { value: 'A' } });
    expect(onFilterChange).toHaveBeenLastCalledWith([
      { id: 'title', value: 'Ri' },
      { id: 'author', value: 'A' },
    ]);
  });

  it('with a page count shows the data as the current page and dashes hidden cells', () => {
    const onPaginationChange = vi.fn();
    render(
      <DataTable
        columns={columns}
        data={books}
        pageCount={5}
        pageIndex={2}
        pageSize={1}
        onPaginationChange={onPaginationChange}
        getHiddenColumns={(row) => (row.original.title === 'Stars' ? ['author'] : [])}
      />,
    );
    expect(screen.getByText('Rivers')).toBeInTheDocument();
    expect(screen.getByText('Stars')).toBeInTheDocument();
    expect(screen.queryByText('Bo')).toBeNull();
    expect(screen.getByText('—')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: '3' })).toHaveAttribute('aria-current', 'page');

    fireEvent.click(screen.getByRole('button', { name: 'Go to last page' }));
    expect(onPaginationChange).toHaveBeenCalledWith(4, 1);
  });

  it('shows "No results." without rows', () => {
    render(<DataTable columns={columns} data={[]} />);
    expect(screen.getByText('No results.')).toBeInTheDocument();
  });
});
