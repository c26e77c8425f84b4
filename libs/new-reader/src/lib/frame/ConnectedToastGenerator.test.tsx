import { act, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { jobsActions } from '../store/hooks';
import { renderInReader } from '../testing/renderReader';
import { ConnectedToastGenerator, READER_TOAST_MS } from './ConnectedToastGenerator';

/** Moves the clock on in steps, letting React apply each step, as the toast's phases wait on one another. */
async function advance(ms: number) {
  for (let left = ms; left > 0; left -= 50) await act(() => vi.advanceTimersByTimeAsync(Math.min(50, left)));
}

describe('reader toasts', () => {
  beforeEach(() => vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'requestAnimationFrame', 'cancelAnimationFrame', 'Date'] }));
  afterEach(() => vi.useRealTimers());

  it('shows each job centred near the bottom above everything and deletes it after 3 seconds', async () => {
    const { store } = renderInReader(<ConnectedToastGenerator />);
    act(() => {
      store.dispatch(jobsActions.addJob({ id: 'j1', description: 'Annotation not saved: offline' }));
    });
    await advance(50);
    const toast = screen.getByRole('alert');
    expect(toast).toHaveTextContent('Annotation not saved: offline');
    expect(toast.closest('#centered-toast-root')).toHaveClass('lmf-centered-toast-root');
    await advance(READER_TOAST_MS - 100);
    expect(store.getState().JobsState.jobs.j1).toBeDefined();
    await advance(1000);
    expect(store.getState().JobsState.jobs).toEqual({});
    expect(screen.queryByRole('alert')).toBeNull();
  });
});
