import { render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { Select, type SelectOption } from './Select';

const options: SelectOption[] = [
  { label: 'One', value: 1 },
  { label: 'Two', value: 2 },
  { label: 'Three', value: '3' },
];

describe('legacy Select', () => {
  it.each([
    ['the value', { value: 2, defaultValue: 1 }, 'Two'],
    ['the default without a value', { defaultValue: '2' }, 'Two'],
    ['the first option without either', {}, 'One'],
    ['a null value as absent', { value: null, defaultValue: 3 }, 'Three'],
  ])('starts on %s', (_name, props, shown) => {
    render(<Select aria-label="Count" options={options} {...props} />);
    expect(screen.getByRole('combobox', { name: 'Count' })).toHaveTextContent(shown);
  });

  it('keeps its first choice when the value changes later', () => {
    const { rerender } = render(<Select aria-label="Count" options={options} value={1} />);
    rerender(<Select aria-label="Count" options={options} value={2} />);
    expect(screen.getByRole('combobox', { name: 'Count' })).toHaveTextContent('One');
  });
});
