// A list of people or clouds with a switch each and a select-all switch, for sharing or filtering by
// several at once.
import * as React from 'react';
import { Switch } from '@lumenleaf/design-system';
import { allSelected, toggleAll, toggleOne } from './selection';

export interface SelectableObjectItem {
  id: string;
  primaryText: React.ReactNode;
  secondaryText: string;
  avatarName?: string;
}

export interface SelectableObjectsListProps {
  items: SelectableObjectItem[];
  selectedItems: string[];
  setSelectedItems(ids: string[]): void;
  selectAllObjectName?: string;
}

export function SelectableObjectsList({ items, selectedItems, setSelectedItems, selectAllObjectName = '' }: SelectableObjectsListProps) {
  const everyone = allSelected(items.length, selectedItems);
  const headerId = React.useId();
  const toggle = (id: string) => setSelectedItems(toggleOne(id, selectedItems));
  return (
    <ul className="lmf-flex lmf-flex-col" data-testid="selectable-objects">
      <li className="lmf-flex lmf-items-center lmf-justify-between lmf-gap-3 lmf-py-2 lmf-font-bold">
        <label htmlFor={headerId}>{`Select All ${selectAllObjectName}`}</label>
        <Switch id={headerId} checked={everyone} onCheckedChange={() => setSelectedItems(toggleAll(items.map((item) => item.id), selectedItems))} />
      </li>
      {items.map((item) => {
        const on = selectedItems.includes(item.id);
        return (
          <li
            key={item.id}
            className="lmf-flex lmf-cursor-pointer lmf-items-center lmf-justify-between lmf-gap-3 lmf-border-t lmf-border-border lmf-py-2"
            onClick={(event) => {
              // The row sits inside forms and dialogs that must not take the press as theirs.
              event.preventDefault();
              event.stopPropagation();
              toggle(item.id);
            }}
          >
            <span>
              {item.primaryText}
              {item.secondaryText !== '' && <span className="lmf-text-muted-foreground">{` (${item.secondaryText})`}</span>}
            </span>
            <Switch
              checked={on}
              aria-label={item.avatarName ?? (typeof item.primaryText === 'string' ? item.primaryText : item.id)}
              onClick={(event) => event.stopPropagation()}
              onCheckedChange={() => toggle(item.id)}
            />
          </li>
        );
      })}
    </ul>
  );
}
