import { render, screen } from '@testing-library/react';
import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { advance, useFrameTimers } from '../test/timers';
import { LoadingIcon } from './LoadingIcon';

beforeEach(useFrameTimers);
afterEach(() => vi.useRealTimers());

const bar = () => screen.queryByTestId('loading-progress');

it('shows the progress bar only once the load has taken 4 s', () => {
  const { rerender } = render(<LoadingIcon loading progress={0} />);
  advance(3999);
  expect(bar()).toHaveAttribute('aria-hidden', 'true');
  advance(1);
  expect(bar()).toHaveAttribute('aria-hidden', 'false');
  rerender(<LoadingIcon loading={false} progress={0} />);
  advance(150);
  expect(screen.queryByRole('status')).toBeNull();
});

it('never shows the bar on a load that ends after 2 s', () => {
  const { rerender } = render(<LoadingIcon loading progress={0} />);
  advance(2000);
  rerender(<LoadingIcon loading={false} progress={0} />);
  advance(150);
  expect(screen.queryByRole('status')).toBeNull();
  advance(5000);
  expect(bar()).toBeNull();
});
