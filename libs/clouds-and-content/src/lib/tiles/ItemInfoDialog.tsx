// The information dialog of an item: its type, ISBN, offline status and description, with the removal
// of its offline copy and, for those who may, its removal from the cloud.
import { LoadingIcon } from '@lumenleaf/component-library';
import {
  AlertDialog,
  AlertDialogAction,
  AlertDialogCancel,
  AlertDialogContent,
  AlertDialogDescription,
  AlertDialogFooter,
  AlertDialogHeader,
  AlertDialogTitle,
  Button,
  Dialog,
  DialogContent,
  DialogFooter,
  DialogHeader,
  DialogTitle,
} from '@lumenleaf/design-system';
import { lmfLogger } from '@lumenleaf/common';
import { deleteBookCache } from '@lumenleaf/fetch-wrapper';
import type { Book, Cloud } from '@lumenleaf/state';
import { useState } from 'react';
import { useCloudsAndContentActions } from '../page/CloudsAndContentActions';
import { RichTextBox } from './RichTextBox';

export interface ItemInfoDialogProps {
  book: Book;
  cloud: Cloud;
  cloudName: string;
  typeLabel: string;
  contentUrl: string | undefined;
  /** Websites are never stored, so they have no offline status. */
  storable: boolean;
  cached: boolean;
  refreshCached(): void;
  mayRemove: boolean;
  onOpenChange(open: boolean): void;
}

function Confirm({ open, onOpenChange, title, cancel, confirm, onConfirm }: { open: boolean; onOpenChange(open: boolean): void; title: string; cancel: string; confirm: string; onConfirm(): void }) {
  return (
    <AlertDialog open={open} onOpenChange={onOpenChange}>
      <AlertDialogContent>
        <AlertDialogHeader>
          <AlertDialogTitle>{title}</AlertDialogTitle>
          <AlertDialogDescription className="lmf-sr-only">{title}</AlertDialogDescription>
        </AlertDialogHeader>
        <AlertDialogFooter>
          <AlertDialogCancel>{cancel}</AlertDialogCancel>
          <AlertDialogAction onClick={onConfirm}>{confirm}</AlertDialogAction>
        </AlertDialogFooter>
      </AlertDialogContent>
    </AlertDialog>
  );
}

export function ItemInfoDialog({ book, cloud, cloudName, typeLabel, contentUrl, storable, cached, refreshCached, mayRemove, onOpenChange }: ItemInfoDialogProps) {
  const actions = useCloudsAndContentActions();
  const [asking, setAsking] = useState<'offline' | 'cloud' | undefined>(undefined);
  const [removingCopy, setRemovingCopy] = useState(false);
  const [removing, setRemoving] = useState(false);
  const title = book.title || 'No title';

  const removeOfflineCopy = async () => {
    setAsking(undefined);
    if (!contentUrl) return;
    setRemovingCopy(true);
    try {
      if (!(await deleteBookCache(contentUrl))) lmfLogger.error('The offline copy could not be removed');
    } finally {
      setRemovingCopy(false);
      refreshCached();
    }
  };

  const removeFromCloud = async () => {
    setAsking(undefined);
    setRemoving(true);
    let removed = false;
    try {
      await actions.removeBookFromCloud({ cloudId: cloud.id, book });
      removed = true;
    } catch (error) {
      lmfLogger.error('Failed to remove the book from the cloud:', error);
      actions.notify('Not removed', `${title} couldn’t be removed from ${cloudName}. Try again.`);
    } finally {
      setRemoving(false);
      void actions.refresh();
    }
    if (removed) onOpenChange(false);
  };

  return (
    <Dialog open onOpenChange={onOpenChange}>
      <DialogContent className="lumenleaf-ui lumenleaf-ui-reset lmf-max-w-lg">
        <DialogHeader>
          <DialogTitle>{title}</DialogTitle>
        </DialogHeader>
        <dl className="lmf-grid lmf-grid-cols-[auto_1fr] lmf-gap-x-4 lmf-gap-y-2 lmf-text-sm">
          <dt className="lmf-font-semibold">Type</dt>
          <dd>{typeLabel}</dd>
          {book.isbn && (
            <>
              <dt className="lmf-font-semibold">ISBN</dt>
              <dd>{book.isbn}</dd>
            </>
          )}
          {storable && (
            <>
              <dt className="lmf-font-semibold">Offline Status</dt>
              <dd>{cached ? 'Downloaded' : 'Not downloaded'}</dd>
            </>
          )}
          <dt className="lmf-font-semibold">Description</dt>
          <dd>
            <RichTextBox html={book.description} fallback="No description" />
          </dd>
        </dl>
        <DialogFooter>
          {storable && cached && (
            <Button variant="outline" disabled={removingCopy} onClick={() => setAsking('offline')}>
              {removingCopy ? 'Removing...' : 'Remove offline copy'}
            </Button>
          )}
          {mayRemove && (
            <Button variant="destructive" disabled={removing} onClick={() => setAsking('cloud')}>
              Remove from cloud
            </Button>
          )}
        </DialogFooter>
        {removing && <LoadingIcon loading position="absolute" backdrop />}
        <Confirm
          open={asking === 'offline'}
          onOpenChange={(open) => !open && setAsking(undefined)}
          title="Remove the offline copy of this book? You can re-download it later."
          cancel="Cancel"
          confirm="Yes, remove"
          onConfirm={() => void removeOfflineCopy()}
        />
        <Confirm
          open={asking === 'cloud'}
          onOpenChange={(open) => !open && setAsking(undefined)}
          title="Are you sure you want to remove this book from the cloud?"
          cancel="No"
          confirm="Yes, remove it"
          onConfirm={() => void removeFromCloud()}
        />
      </DialogContent>
    </Dialog>
  );
}
