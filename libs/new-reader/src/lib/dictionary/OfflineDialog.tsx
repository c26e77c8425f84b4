// Said when Define is pressed offline: the dictionary lives on the API server.
import * as React from 'react';
import { Button, Dialog, DialogContent, DialogFooter, DialogHeader, DialogTitle } from '@lumenleaf/design-system';

export function OfflineDialog({ open, onClose }: { open: boolean; onClose(): void }) {
  return (
    <Dialog open={open} onOpenChange={(next) => !next && onClose()}>
      <DialogContent className="lmf-z-[1100] lmf-max-w-[28rem]" aria-describedby={undefined}>
        <DialogHeader>
          <DialogTitle className="lmf-text-base">The dictionary needs a connection.</DialogTitle>
        </DialogHeader>
        <DialogFooter>
          <Button type="button" onClick={onClose}>
            Close
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}
