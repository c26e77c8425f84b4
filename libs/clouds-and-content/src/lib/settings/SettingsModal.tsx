// The library's Settings: tile size, hiding empty clouds, the special clouds and titles (kept on this
// device), and whether My Content and My Purchases leave out items found elsewhere (the saved layout).
import { useBrandAssets } from '@lumenleaf/common';
import {
  Button,
  Dialog,
  DialogContent,
  DialogDescription,
  DialogFooter,
  DialogHeader,
  DialogTitle,
  Label,
  Select,
  SelectContent,
  SelectItem,
  SelectTrigger,
  SelectValue,
  Switch,
} from '@lumenleaf/design-system';
import type { HomeSettings } from '@lumenleaf/state';
import { useEffect, useId, useRef, useState } from 'react';
import { positionOf } from '../rules/cloudsPage';

export interface SettingsModalProps {
  open: boolean;
  onOpenChange(open: boolean): void;
  settings: HomeSettings;
  hideItemsInOtherClouds: boolean;
  onSave(settings: Partial<HomeSettings>, hideItemsInOtherClouds: boolean | undefined): void;
}

interface Values {
  tileSize: HomeSettings['tileSize'];
  hideEmptyClouds: boolean;
  hidePurchases: boolean;
  hideLogins: boolean;
  hideTitle: boolean;
  hideItemsInOtherClouds: boolean;
}

function SwitchField({ label, checked, onChange, description }: { label: string; checked: boolean; onChange(checked: boolean): void; description?: string }) {
  const id = useId();
  return (
    <div className="lmf-flex lmf-items-start lmf-justify-between lmf-gap-4">
      <div>
        <Label htmlFor={id}>{label}</Label>
        {description && <p className="lmf-text-sm lmf-text-muted-foreground">{description}</p>}
      </div>
      <Switch id={id} checked={checked} onCheckedChange={onChange} />
    </div>
  );
}

export function SettingsModal({ open, onOpenChange, settings, hideItemsInOtherClouds, onSave }: SettingsModalProps) {
  const { name } = useBrandAssets();
  const fromSaved = (): Values => ({
    tileSize: settings.tileSize,
    hideEmptyClouds: settings.hideEmptyClouds,
    hidePurchases: settings.myPurchasesCloudPosition === 'hide',
    hideLogins: settings.myInteractiveLoginsPosition === 'hide',
    hideTitle: settings.hideTitle,
    hideItemsInOtherClouds,
  });
  const [values, setValues] = useState(fromSaved);
  const touchedHide = useRef(false);
  const sizeId = useId();

  // Each opening shows what is saved.
  useEffect(() => {
    if (!open) return;
    setValues(fromSaved());
    touchedHide.current = false;
    // Only an opening resets the fields.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [open]);
  // A saved layout arriving while open moves the last switch, unless the user has changed it.
  useEffect(() => {
    if (open && !touchedHide.current) setValues((now) => ({ ...now, hideItemsInOtherClouds }));
  }, [open, hideItemsInOtherClouds]);

  const set = (change: Partial<Values>) => setValues((now) => ({ ...now, ...change }));
  const save = () => {
    onOpenChange(false);
    onSave(
      {
        tileSize: values.tileSize,
        hideEmptyClouds: values.hideEmptyClouds,
        hideTitle: values.hideTitle,
        myPurchasesCloudPosition: positionOf(values.hidePurchases, settings.myPurchasesCloudPosition) ,
        myInteractiveLoginsPosition: positionOf(values.hideLogins, settings.myInteractiveLoginsPosition) ,
      },
      values.hideItemsInOtherClouds !== hideItemsInOtherClouds ? values.hideItemsInOtherClouds : undefined,
    );
  };

  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent className="lumenleaf-ui lumenleaf-ui-reset lmf-max-w-md">
        <DialogHeader>
          <DialogTitle>Settings</DialogTitle>
          <DialogDescription className="lmf-sr-only">How the library shows your clouds and items.</DialogDescription>
        </DialogHeader>
        <div className="lmf-flex lmf-flex-col lmf-gap-4">
          <div className="lmf-flex lmf-flex-col lmf-gap-1">
            <Label htmlFor={sizeId}>Tile Size</Label>
            <Select value={values.tileSize} onValueChange={(tileSize) => set({ tileSize: tileSize as Values['tileSize'] })}>
              <SelectTrigger id={sizeId} aria-label="Tile Size">
                <SelectValue placeholder="Tile Size" />
              </SelectTrigger>
              <SelectContent>
                <SelectItem value="small">Small</SelectItem>
                <SelectItem value="medium">Medium</SelectItem>
                <SelectItem value="large">Large</SelectItem>
              </SelectContent>
            </Select>
            <p className="lmf-text-sm lmf-text-muted-foreground">Select a size for the tiles.</p>
          </div>
          <SwitchField label="Hide Empty Clouds" checked={values.hideEmptyClouds} onChange={(hideEmptyClouds) => set({ hideEmptyClouds })} />
          <SwitchField label={`Hide ${name.MY_PURCHASES}`} checked={values.hidePurchases} onChange={(hidePurchases) => set({ hidePurchases })} />
          <SwitchField label={`Hide ${name.MY_INTERACTIVE_LOGINS}`} checked={values.hideLogins} onChange={(hideLogins) => set({ hideLogins })} />
          <SwitchField label="Hide Book Titles" checked={values.hideTitle} onChange={(hideTitle) => set({ hideTitle })} />
          <SwitchField
            label="Hide Items In Other Clouds"
            description={`${name.MY_CONTENTS} and ${name.MY_PURCHASES} leave out items that are also in another of your clouds.`}
            checked={values.hideItemsInOtherClouds}
            onChange={(value) => {
              touchedHide.current = true;
              set({ hideItemsInOtherClouds: value });
            }}
          />
        </div>
        <DialogFooter>
          <Button variant="outline" onClick={() => onOpenChange(false)}>
            Cancel
          </Button>
          <Button onClick={save}>Save</Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}
