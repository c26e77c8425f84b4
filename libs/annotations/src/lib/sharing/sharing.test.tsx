import { describe, expect, it, vi } from 'vitest';
import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import * as React from 'react';
import { allSelected, toggleAll, toggleOne } from './selection';
import { SelectableObjectsList, type SelectableObjectItem } from './SelectableObjectsList';
import { SharingManagerButton } from './SharingManagerButton';

const people: SelectableObjectItem[] = [
  { id: 'a', primaryText: 'Ava Patel', secondaryText: 'Student' },
  { id: 'n', primaryText: 'Noah Kim', secondaryText: '' },
  { id: 's', primaryText: 'Sam Lee', secondaryText: 'Student' },
];

describe('the select-all rules', () => {
  it.each([
    ['an empty list counts as all selected and stays empty', [], [], true, []],
    ['three ids of which one is gone count as all, and toggling empties', ['a', 'n', 'x'], ['a', 'n', 's'], true, []],
    ['some selected become all, in item order', ['s'], ['a', 'n', 's'], false, ['a', 'n', 's']],
  ])('%s', (_, selected, items, all, afterToggle) => {
    expect(allSelected(items.length, selected)).toBe(all);
    expect(toggleAll(items, selected)).toEqual(afterToggle);
  });

  it('toggling an id twice moves it to the end', () => {
    expect(toggleOne('a', toggleOne('a', ['a', 'n']))).toEqual(['n', 'a']);
  });
});

function Harness({ initial, onSubmit }: { initial: string[]; onSubmit?: () => void }) {
  const [selected, setSelected] = React.useState(initial);
  return (
    <form onSubmit={onSubmit}>
      <SelectableObjectsList items={people} selectedItems={selected} setSelectedItems={setSelected} selectAllObjectName="Students" />
      <output>{selected.join(',')}</output>
    </form>
  );
}

describe('the sharing list', () => {
  it('toggles a person by row or switch, and everyone by the header', async () => {
    const submit = vi.fn();
    render(<Harness initial={['n']} onSubmit={submit} />);
    expect(screen.getAllByText('(Student)', { exact: false })).toHaveLength(2);
    await userEvent.click(screen.getByText('Ava Patel'));
    expect(screen.getByRole('status')).toHaveTextContent('n,a');
    await userEvent.click(screen.getByRole('switch', { name: 'Sam Lee' }));
    expect(screen.getByRole('status')).toHaveTextContent('n,a,s');
    const header = screen.getByRole('switch', { name: 'Select All Students' });
    expect(header).toBeChecked();
    await userEvent.click(header);
    expect(screen.getByRole('status')).toHaveTextContent(/^$/);
    expect(submit).not.toHaveBeenCalled();
  });

  it('opens the list in a dialog from a counted button', async () => {
    const onChange = vi.fn();
    render(<SharingManagerButton iconLabel="Share" title="Share with students" shareWith="Students" selectedItems={['a', 's']} items={people} onChange={onChange} icon={<span>👥</span>} />);
    expect(screen.getByRole('button', { name: /2\s*Share/ })).toBeInTheDocument();
    await userEvent.click(screen.getByRole('button', { name: /Share/ }));
    expect(screen.getByRole('dialog', { name: 'Share with students' })).toBeInTheDocument();
    await userEvent.click(screen.getByText('Noah Kim'));
    expect(onChange).toHaveBeenCalledWith(['a', 's', 'n']);
  });
});
