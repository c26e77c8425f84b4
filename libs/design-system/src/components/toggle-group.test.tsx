import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { ToggleGroup, ToggleGroupItem } from './toggle-group';

function renderGroup(props: { ensureValue?: boolean }) {
  const onValueChange = vi.fn();
  render(
    <ToggleGroup type="single" defaultValue="a" onValueChange={onValueChange} {...props}>
      <ToggleGroupItem value="a" aria-label="A" />
      <ToggleGroupItem value="b" aria-label="B" />
    </ToggleGroup>,
  );
  return onValueChange;
}

describe('ToggleGroup', () => {
  it('with ensureValue keeps the pressed item when it is pressed again and reports nothing', async () => {
    const onValueChange = renderGroup({ ensureValue: true });
    await userEvent.click(screen.getByLabelText('A'));
    expect(onValueChange).not.toHaveBeenCalled();
    expect(screen.getByLabelText('A')).toHaveAttribute('data-selected', 'true');

    await userEvent.click(screen.getByLabelText('B'));
    expect(onValueChange).toHaveBeenCalledWith('b');
    expect(screen.getByLabelText('B')).toHaveAttribute('data-selected', 'true');
    expect(screen.getByLabelText('A')).toHaveAttribute('data-selected', 'false');
  });

  it('without ensureValue empties on a second press', async () => {
    const onValueChange = renderGroup({});
    await userEvent.click(screen.getByLabelText('A'));
    expect(onValueChange).toHaveBeenCalledWith('');
    expect(screen.getByLabelText('A')).toHaveAttribute('data-selected', 'false');
  });
});
