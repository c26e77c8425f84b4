// A counted button that opens a sharing list in a dialog; every toggle is passed on as it happens, so
// closing the dialog changes nothing.
import * as React from 'react';
import { Button, Dialog, DialogContent, DialogHeader, DialogTitle } from '@lumenleaf/design-system';
import { SelectableObjectsList, type SelectableObjectItem } from './SelectableObjectsList';

export interface SharingManagerButtonProps {
  iconLabel: string;
  title: string;
  shareWith: string;
  selectedItems: string[];
  items: SelectableObjectItem[];
  onChange(ids: string[]): void;
  icon: React.ReactNode;
}

export function SharingManagerButton({ iconLabel, title, shareWith, selectedItems, items, onChange, icon }: SharingManagerButtonProps) {
  const [open, setOpen] = React.useState(false);
  return (
    <>
      <Button type="button" size="sm" className="lmf-h-auto lmf-flex-col lmf-gap-0 lmf-px-2 lmf-py-1" onClick={() => setOpen((was) => !was)}>
        <span className="lmf-flex lmf-items-start">
          {icon}
          <sup className="lmf-ml-0.5 lmf-text-xs">{selectedItems.length}</sup>
        </span>
        <small className="lmf-text-[0.65rem] lmf-leading-tight">{iconLabel}</small>
      </Button>
      <Dialog open={open} onOpenChange={setOpen}>
        <DialogContent className="lmf-max-h-[80vh] lmf-overflow-y-auto">
          <DialogHeader>
            <DialogTitle>{title}</DialogTitle>
          </DialogHeader>
          <SelectableObjectsList items={items} selectedItems={selectedItems} setSelectedItems={onChange} selectAllObjectName={shareWith} />
        </DialogContent>
      </Dialog>
    </>
  );
}
