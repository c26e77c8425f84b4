import { fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { advance, nextFrame, useFrameTimers } from '../test/timers';
import { Toast } from './Toast';

describe('Toast', () => {
  beforeEach(useFrameTimers);
  afterEach(() => vi.useRealTimers());

  it('opens two frames after mounting and calls onTimeout 500 ms after its timeout ends', () => {
    const onTimeout = vi.fn();
    render(<Toast message="Saved" timeout={3000} onTimeout={onTimeout} rootElementId="centered-toast-root" rootClassName="centered-toast-root" />);
    const root = document.getElementById('centered-toast-root')!;
    expect(root).toHaveClass('centered-toast-root');
    expect(screen.getByRole('alert')).not.toHaveClass('show');
    nextFrame();
    nextFrame();
    expect(screen.getByRole('alert')).toHaveClass('toast fade show');

    advance(3000);
    expect(screen.getByRole('alert')).not.toHaveClass('show');
    advance(499);
    expect(onTimeout).not.toHaveBeenCalled();
    advance(1);
    expect(onTimeout).toHaveBeenCalledOnce();
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('without a timeout stays open', () => {
    const onTimeout = vi.fn();
    render(<Toast message="Saved" onTimeout={onTimeout} />);
    advance(60_000);
    expect(screen.getByRole('alert')).toHaveClass('show');
    expect(onTimeout).not.toHaveBeenCalled();
  });

  it('closes from the header button with a title, from the body without one', () => {
    const onClose = vi.fn();
    const { rerender } = render(<Toast title="Note" message="Saved" variant="danger" onClose={onClose} />);
    fireEvent.click(screen.getByText('Saved'));
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.click(screen.getByRole('button', { name: 'Close' }));
    expect(onClose).toHaveBeenCalledOnce();
    expect(screen.getByRole('heading', { name: 'Note' }).parentElement).toHaveClass('toast-header bg-danger text-white');

    rerender(<Toast message="Saved" bodyVariant="dark" onClose={onClose} />);
    fireEvent.click(screen.getByText('Saved'));
    expect(onClose).toHaveBeenCalledTimes(2);
    expect(screen.getByText('Saved')).toHaveClass('toast-body rounded bg-dark text-white');
  });

  it.each([
    [40, 'progressbar', 40],
    [-1, null, null],
  ])('progress %s', (progress, role, value) => {
    render(<Toast message="Uploading" progress={progress} />);
    if (role) expect(screen.getByRole('progressbar')).toHaveAttribute('aria-valuenow', String(value));
    else expect(document.querySelector('.progress-bar-striped.progress-bar-animated')).not.toBeNull();
  });
});
