import { render } from '@testing-library/react';
import { expect, it } from 'vitest';
import { Progress } from './progress';

it.each([
  [undefined, 'translateX(-100%)'],
  [40, 'translateX(-60%)'],
])('a progress bar at %s draws its indicator at %s', (value, transform) => {
  const { container } = render(<Progress value={value} />);
  const indicator = container.querySelector('[role=progressbar] > div') as HTMLElement;
  expect(indicator.style.transform).toBe(transform);
});
