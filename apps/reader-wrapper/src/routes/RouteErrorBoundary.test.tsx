import { render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, onTestFinished, vi } from 'vitest';
import { RouteErrorBoundary } from './RouteErrorBoundary';

function Library({ books }: { books: unknown }) {
  return <p>{(books as string[]).map((title) => title.toUpperCase()).join(', ')}</p>;
}

afterEach(() => vi.restoreAllMocks());

describe('RouteErrorBoundary', () => {
  it('shows an error screen with Reload in place of a page that fails, and tries again at the next address', () => {
    // React reports the caught failure as well; the test needs no copy of it on the console.
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const quiet = (event: ErrorEvent) => event.preventDefault();
    window.addEventListener('error', quiet);
    onTestFinished(() => window.removeEventListener('error', quiet));
    const view = (path: string, books: unknown) => (
      <>
        <nav>top bar</nav>
        <RouteErrorBoundary resetKey={path}>
          <Library books={books} />
        </RouteErrorBoundary>
      </>
    );
    const { rerender } = render(view('/', 'oops'));
    expect(screen.getByRole('alert')).toHaveTextContent('Something went wrong');
    expect(screen.getByRole('button', { name: 'Reload' })).toBeVisible();
    expect(screen.getByText('top bar')).toBeVisible();

    rerender(view('/', ['atlas']));
    expect(screen.getByRole('alert')).toBeVisible();
    rerender(view('/read/c1/b1', ['atlas']));
    expect(screen.queryByRole('alert')).toBeNull();
    expect(screen.getByText('ATLAS')).toBeVisible();
  });
});
