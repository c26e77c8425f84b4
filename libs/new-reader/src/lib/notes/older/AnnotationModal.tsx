// The older sheet's note dialog, for Add and Update: the quoted text, Shared or Private with the people
// and clouds it is shared with, the note, its colour from seven swatches, and Cancel, which asks first
// when something changed.
import * as React from 'react';
import { Cloud, Eye, EyeOff, Users } from 'lucide-react';
import { SharingManagerButton } from '@lumenleaf/annotations';
import { colorOptions, z } from '@lumenleaf/data';
import {
  Button,
  Dialog,
  DialogContent,
  DialogDescription,
  DialogFooter,
  DialogHeader,
  DialogTitle,
  Label,
  Popover,
  PopoverContent,
  PopoverTrigger,
  Switch,
  Textarea,
  useForm,
  zodResolver,
} from '@lumenleaf/design-system';
import { ConfirmStep } from './ConfirmStep';
import { NOTE_LIMIT, startingValues, type NoteFormValues } from './olderRules';
import type { KnownUser } from './AnnotationFilter';

/** The highlight colours and a blue. */
export const NOTE_SWATCHES: readonly string[] = [...Object.values(colorOptions), '#0000ff'];

export interface KnownCloud {
  id: string;
  name?: string | null;
  institution?: string | null;
}

export interface AnnotationModalProps {
  open: boolean;
  onClose(): void;
  onSuccess(values: NoteFormValues): void;
  cloudId?: string;
  knownUsers: readonly KnownUser[];
  knownClouds: readonly KnownCloud[];
  ctaText: 'Add' | 'Update';
  initialValues?: Partial<NoteFormValues>;
  noteRequired?: boolean;
  noColor?: boolean;
}

function formSchema(noteRequired: boolean) {
  const note = z.string().max(NOTE_LIMIT, `Note must be at most ${NOTE_LIMIT} characters`);
  return z.object({
    note: noteRequired ? note.min(1, 'Note is required') : note,
    color: z.string().min(1, 'Color is required'),
    shared: z.boolean(),
    visibleToUsers: z.array(z.string()),
    visibleInClouds: z.array(z.string()),
    annotatedText: z.string(),
  });
}

export function AnnotationModal(props: AnnotationModalProps) {
  // A fresh form for each opening, from that opening's values.
  const [opening, setOpening] = React.useState(0);
  const wasOpen = React.useRef(false);
  React.useEffect(() => {
    if (props.open && !wasOpen.current) setOpening((count) => count + 1);
    wasOpen.current = props.open;
  }, [props.open]);
  if (!props.open) return null;
  return <NoteForm key={opening} {...props} />;
}

function NoteForm({ onClose, onSuccess, cloudId, knownUsers, knownClouds, ctaText, initialValues, noteRequired = false, noColor = false }: AnnotationModalProps) {
  const [start] = React.useState(() => startingValues(initialValues, cloudId));
  const form = useForm<NoteFormValues>({ resolver: zodResolver(formSchema(noteRequired)), mode: 'onChange', defaultValues: start });
  const { formState } = form;
  // Read while rendering, so the form keeps track of it.
  const dirty = formState.isDirty;
  const values = form.watch();
  const [asking, setAsking] = React.useState<'cancel' | 'visibility'>();
  const [pickers, setPickers] = React.useState(0);
  const [colorsOpen, setColorsOpen] = React.useState(false);
  const beforeEmpty = React.useRef<Pick<NoteFormValues, 'visibleToUsers' | 'visibleInClouds'>>();

  const changeAudience = (field: 'visibleToUsers' | 'visibleInClouds', ids: string[]) => {
    const previous = { visibleToUsers: values.visibleToUsers, visibleInClouds: values.visibleInClouds };
    form.setValue(field, ids, { shouldDirty: true, shouldValidate: true });
    const other = field === 'visibleToUsers' ? values.visibleInClouds : values.visibleToUsers;
    if (ids.length === 0 && other.length === 0) {
      beforeEmpty.current = previous;
      setAsking('visibility');
    }
  };
  const cancel = () => {
    if (dirty) setAsking('cancel');
    else onClose();
  };
  const submit = form.handleSubmit((valid) => onSuccess(valid));

  const userItems = knownUsers.map((user) => ({
    id: user.id,
    primaryText: [user.firstName, user.lastName].filter(Boolean).join(' '),
    secondaryText: user.email ?? '',
  }));
  const cloudItems = knownClouds.map((cloud) => ({ id: cloud.id, primaryText: cloud.name ?? '', secondaryText: cloud.institution ?? '' }));
  const audiences = [
    { field: 'visibleToUsers', items: userItems, label: 'Users', title: 'Share with users', icon: Users },
    { field: 'visibleInClouds', items: cloudItems, label: 'Clouds', title: 'Share with Clouds', icon: Cloud },
  ] as const;
  const noteError = formState.touchedFields.note || formState.isSubmitted ? formState.errors.note?.message : undefined;

  return (
    <Dialog open onOpenChange={(next) => !next && cancel()}>
      <DialogContent aria-describedby={undefined} onInteractOutside={(event) => event.preventDefault()}>
        <DialogHeader>
          <DialogTitle>{ctaText === 'Add' ? 'Add Annotation' : 'Update Annotation'}</DialogTitle>
          <DialogDescription className="lmf-sr-only">{ctaText === 'Add' ? 'A note on this content' : 'Change this note'}</DialogDescription>
        </DialogHeader>
        <form className="lmf-flex lmf-flex-col lmf-gap-3" onSubmit={(event) => void submit(event)}>
          {values.annotatedText ? <blockquote className="lmf-border-l-4 lmf-pl-2 lmf-italic">{values.annotatedText}</blockquote> : <div className="lmf-h-2" />}
          {(userItems.length > 0 || cloudItems.length > 0) && (
            <div className="lmf-flex lmf-flex-wrap lmf-items-center lmf-gap-2">
              <Label className="lmf-flex lmf-items-center lmf-gap-2">
                {values.shared ? <Eye className="lmf-h-4 lmf-w-4" aria-hidden /> : <EyeOff className="lmf-h-4 lmf-w-4" aria-hidden />}
                <Switch checked={values.shared} onCheckedChange={(on) => form.setValue('shared', on, { shouldDirty: true, shouldValidate: true })} aria-label={values.shared ? 'Shared' : 'Private'} />
                {values.shared ? 'Shared' : 'Private'}
              </Label>
              {values.shared &&
                audiences.map(
                  ({ field, items, label, title, icon: Icon }) =>
                    items.length > 0 && (
                      <SharingManagerButton
                        key={`${field}-${pickers}`}
                        iconLabel={label}
                        title={title}
                        shareWith={label}
                        items={items}
                        selectedItems={values[field]}
                        onChange={(ids) => changeAudience(field, ids)}
                        icon={<Icon className="lmf-h-4 lmf-w-4" aria-hidden />}
                      />
                    ),
                )}
            </div>
          )}
          <div className="lmf-flex lmf-flex-col lmf-gap-1">
            <Label htmlFor="older-note">Note</Label>
            <Textarea id="older-note" rows={4} {...form.register('note')} aria-invalid={!!noteError} />
            {noteError && (
              <p role="alert" className="lmf-text-sm lmf-text-destructive">
                {noteError}
              </p>
            )}
          </div>
          {!noColor && (
            <Popover open={colorsOpen} onOpenChange={setColorsOpen}>
              <PopoverTrigger asChild>
                <Button type="button" variant="outline" className="lmf-self-start" aria-label="Color">
                  <span className="lmf-block lmf-h-4 lmf-w-4 lmf-rounded-full lmf-border" style={{ background: values.color }} data-color={values.color} />
                  Color
                </Button>
              </PopoverTrigger>
              <PopoverContent portalled={false} className="lmf-w-auto lmf-p-2">
                <div role="group" aria-label="Colors" className="lmf-flex lmf-gap-1">
                  {NOTE_SWATCHES.map((swatch) => (
                    <button
                      key={swatch}
                      type="button"
                      aria-label={swatch}
                      aria-pressed={swatch.toLowerCase() === values.color.toLowerCase()}
                      className="lmf-h-7 lmf-w-7 lmf-rounded-full lmf-border"
                      style={{ background: swatch }}
                      onClick={() => {
                        form.setValue('color', swatch, { shouldDirty: true, shouldValidate: true });
                        setColorsOpen(false);
                      }}
                    />
                  ))}
                </div>
              </PopoverContent>
            </Popover>
          )}
          <DialogFooter>
            <Button type="button" variant="outline" onClick={cancel}>
              Cancel
            </Button>
            <Button type="submit" disabled={!formState.isValid}>
              {ctaText}
            </Button>
          </DialogFooter>
        </form>
        <ConfirmStep
          open={asking === 'cancel'}
          title="Cancel Annotation"
          message="Your progress will be lost if you cancel, are you sure?"
          onCancel={() => setAsking(undefined)}
          onConfirm={() => {
            setAsking(undefined);
            onClose();
          }}
        />
        <ConfirmStep
          open={asking === 'visibility'}
          title="Confirm visibility change"
          message="Removing all clouds and users will make this annotation private"
          onCancel={() => {
            const previous = beforeEmpty.current;
            if (previous) {
              form.setValue('visibleToUsers', previous.visibleToUsers, { shouldDirty: true });
              form.setValue('visibleInClouds', previous.visibleInClouds, { shouldDirty: true });
            }
            setAsking(undefined);
          }}
          onConfirm={() => {
            form.setValue('shared', false, { shouldDirty: true });
            form.setValue('visibleInClouds', cloudId ? [cloudId] : [], { shouldDirty: true });
            setPickers((count) => count + 1);
            setAsking(undefined);
          }}
        />
      </DialogContent>
    </Dialog>
  );
}
