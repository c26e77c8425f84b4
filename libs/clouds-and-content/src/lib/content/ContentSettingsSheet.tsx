// The content settings of an own upload, in a side sheet: its picture, title and kind with Open; its
// title and description; the clouds it is in; Delete, Cancel and Save changes. A save sends the whole
// item with the ticked clouds ("replace"); a refused save or delete says so in the sheet and keeps it open.
import { LoadingIcon } from '@lumenleaf/component-library';
import {
  Accordion,
  AccordionContent,
  AccordionItem,
  AccordionTrigger,
  AlertDialog,
  AlertDialogAction,
  AlertDialogCancel,
  AlertDialogContent,
  AlertDialogDescription,
  AlertDialogFooter,
  AlertDialogHeader,
  AlertDialogTitle,
  Button,
  Input,
  Label,
  Sheet,
  SheetContent,
  SheetDescription,
  SheetFooter,
  SheetHeader,
  SheetTitle,
  Textarea,
} from '@lumenleaf/design-system';
import { NativeImage } from '@lumenleaf/fetch-wrapper';
import { authSelectors, deleteContentItem, updateContentItem, useAppSelector, type Book } from '@lumenleaf/state';
import { useEffect, useId, useState } from 'react';
import { getImage, tileTypeLabel, tileTypeOf } from '../rules/tileFacts';
import { useCloudsAndContentActions } from '../page/CloudsAndContentActions';
import { CloudPicker } from './CloudPicker';
import { cloudsHeading, cloudsHint, settingsSaveBody, settingsValuesOf, type ContentSettingsValues } from './contentSettings';
import { useOfferedClouds } from './useOfferedClouds';

export const SAVE_FAILED = 'Failed to update book settings. Please try again.';
export const DELETE_FAILED = 'Failed to delete book. Please try again.';

export interface ContentSettingsSheetProps {
  book: Book | undefined;
  open: boolean;
  onOpenChange(open: boolean): void;
  onOpenBook(book: Book): void;
}

export function ContentSettingsSheet({ book, open, onOpenChange, onOpenBook }: ContentSettingsSheetProps) {
  const actions = useCloudsAndContentActions();
  const token = useAppSelector(authSelectors.getAccessToken);
  const offered = useOfferedClouds();
  const [values, setValues] = useState<ContentSettingsValues | undefined>(undefined);
  const [busy, setBusy] = useState(false);
  const [failure, setFailure] = useState('');
  const [confirming, setConfirming] = useState(false);
  const ids = { title: useId(), description: useId() };

  // The values follow the item, and each opening starts from it.
  useEffect(() => {
    setValues(book ? settingsValuesOf(book, offered) : undefined);
    setFailure('');
    // The offered clouds change with every refresh; only a new item or opening starts over.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [book, open]);

  const save = async () => {
    if (!book || !values || !values.title.trim()) return;
    setBusy(true);
    setFailure('');
    try {
      await updateContentItem(token, book.id, settingsSaveBody(book, values, new Date()));
      void actions.refresh();
      onOpenChange(false);
    } catch {
      setFailure(SAVE_FAILED);
    } finally {
      setBusy(false);
    }
  };
  const remove = async () => {
    if (!book) return;
    setBusy(true);
    setFailure('');
    try {
      await deleteContentItem(token, book.id);
      void actions.refresh();
      setConfirming(false);
      onOpenChange(false);
    } catch {
      setConfirming(false);
      setFailure(DELETE_FAILED);
    } finally {
      setBusy(false);
    }
  };

  const picture = book && getImage(book);
  const title = book?.title || 'No title';
  const count = values?.clouds.length ?? 0;
  return (
    <Sheet open={open && !!book} onOpenChange={onOpenChange}>
      <SheetContent side="right" className="lmf-flex lmf-w-[90%] lmf-max-w-[28rem] sm:lmf-max-w-[28rem] lmf-flex-col lmf-gap-4 lmf-overflow-y-auto" aria-busy={busy}>
        <SheetHeader>
          <SheetTitle>Content settings</SheetTitle>
          <SheetDescription className="lmf-sr-only">Change its details and which clouds it's in.</SheetDescription>
        </SheetHeader>
        {book && values && (
          <>
            <div className="lmf-flex lmf-items-start lmf-gap-3">
              <div className="lmf-aspect-[3/4] lmf-w-16 lmf-shrink-0 lmf-overflow-hidden lmf-rounded lmf-border lmf-bg-muted">
                {picture && <NativeImage src={picture} alt="" className="lmf-h-full lmf-w-full lmf-object-cover" />}
              </div>
              <div className="lmf-min-w-0 lmf-flex-1">
                <p className="lmf-line-clamp-2 lmf-font-semibold">{title}</p>
                <p className="lmf-text-sm lmf-text-muted-foreground">{tileTypeLabel(tileTypeOf(book))}</p>
              </div>
              <Button
                type="button"
                variant="outline"
                onClick={() => {
                  onOpenChange(false);
                  onOpenBook(book);
                }}
              >
                Open
              </Button>
            </div>
            <Accordion type="multiple" defaultValue={['details', 'clouds']}>
              <AccordionItem value="details">
                <AccordionTrigger>Details</AccordionTrigger>
                <AccordionContent className="lmf-grid lmf-gap-3 lmf-px-1">
                  <div className="lmf-grid lmf-gap-1">
                    <Label htmlFor={ids.title}>Title</Label>
                    <Input id={ids.title} placeholder="Title" value={values.title} onChange={(event) => setValues({ ...values, title: event.target.value })} />
                    {!values.title.trim() && <p className="lmf-text-sm lmf-text-destructive">A title is required</p>}
                  </div>
                  <div className="lmf-grid lmf-gap-1">
                    <Label htmlFor={ids.description}>Description (optional)</Label>
                    <Textarea
                      id={ids.description}
                      rows={3}
                      placeholder="What it's about, or why you've added it"
                      value={values.description}
                      onChange={(event) => setValues({ ...values, description: event.target.value })}
                    />
                  </div>
                </AccordionContent>
              </AccordionItem>
              <AccordionItem value="clouds">
                <AccordionTrigger>
                  <span>
                    Clouds <span className="lmf-font-normal lmf-text-muted-foreground">{cloudsHeading(count)}</span>
                  </span>
                </AccordionTrigger>
                <AccordionContent className="lmf-grid lmf-gap-3 lmf-px-1">
                  <p className="lmf-text-sm lmf-text-muted-foreground">{cloudsHint(count)}</p>
                  <CloudPicker clouds={offered} value={values.clouds} onChange={(clouds) => setValues({ ...values, clouds })} />
                </AccordionContent>
              </AccordionItem>
            </Accordion>
            {failure && (
              <p role="alert" className="lmf-text-sm lmf-text-destructive">
                {failure}
              </p>
            )}
            <SheetFooter className="lmf-mt-auto lmf-gap-2 sm:lmf-justify-between">
              <Button type="button" variant="destructive" disabled={busy} onClick={() => setConfirming(true)}>
                Delete
              </Button>
              <div className="lmf-flex lmf-gap-2">
                <Button type="button" variant="outline" disabled={busy} onClick={() => onOpenChange(false)}>
                  Cancel
                </Button>
                <Button type="button" disabled={busy || !values.title.trim()} onClick={() => void save()}>
                  Save changes
                </Button>
              </div>
            </SheetFooter>
            {busy && (
              <div role="status" aria-label="Saving" className="lmf-absolute lmf-inset-0 lmf-z-10 lmf-flex lmf-items-center lmf-justify-center lmf-bg-background/70">
                <LoadingIcon loading position="relative" />
              </div>
            )}
          </>
        )}
        <AlertDialog open={confirming} onOpenChange={setConfirming}>
          <AlertDialogContent className="lmf-z-[60]">
            <AlertDialogHeader>
              <AlertDialogTitle>Delete “{title}”?</AlertDialogTitle>
              <AlertDialogDescription>It’s removed from My Content and from every cloud it’s in.</AlertDialogDescription>
            </AlertDialogHeader>
            <AlertDialogFooter>
              <AlertDialogCancel>Cancel</AlertDialogCancel>
              <AlertDialogAction
                onClick={(event) => {
                  event.preventDefault();
                  void remove();
                }}
              >
                Delete
              </AlertDialogAction>
            </AlertDialogFooter>
          </AlertDialogContent>
        </AlertDialog>
      </SheetContent>
    </Sheet>
  );
}
