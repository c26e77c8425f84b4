// The cloud form in its dialog, shared by Create and Edit: title, description, the members with their
// admin rights, whether members may add content, and Delete, Cancel and Save. While the form holds
// changes, Cancel asks first and so does closing or reloading the window.
import { useWarnUserBeforeLeaving } from '@lumenleaf/component-library';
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
  DialogDescription,
  DialogFooter,
  DialogHeader,
  DialogTitle,
  Form,
  FormControl,
  FormField,
  FormItem,
  FormLabel,
  FormMessage,
  Input,
  Label,
  Switch,
  Textarea,
  useForm,
  useWatch,
  zodResolver,
} from '@lumenleaf/design-system';
import type { User } from '@lumenleaf/state';
import { useCallback, useId, useMemo, useState } from 'react';
import { AddMemberPanel } from './AddMemberPanel';
import { cloudFormSchema, withAdmin, withMember, withoutMember, type CloudFormValues } from './cloudForm';
import { MemberList } from './MemberList';

export const SAVE_FAILED = 'Failed to create or update cloud. Please try again.';
const CANCEL_QUESTION = "You have unsaved changes. Are you sure you'd like to cancel?";
const DELETE_QUESTION = 'All information about this cloud will be lost. Are you sure you want to delete it?';
/** A change made through a control that is no input of the form counts as one typed. */
const change = { shouldDirty: true, shouldValidate: true } as const;

export interface CloudFormDialogProps {
  title: string;
  /** The values the form starts from, read when it opens. */
  initial: CloudFormValues;
  /** The known users: only they are listed and can be added. */
  users: readonly User[];
  selfId: string;
  /** Sends the values; rejects when the save failed, and the dialog stays open with them. */
  onSave(values: CloudFormValues): Promise<void>;
  onClose(): void;
  /** Offered when the user may delete the cloud. */
  onDelete?: () => Promise<void>;
}

function Confirm({ question, back, confirm, onConfirm, onBack }: { question: string; back: string; confirm: string; onConfirm(): void; onBack(): void }) {
  return (
    <AlertDialog open onOpenChange={(open) => !open && onBack()}>
      <AlertDialogContent>
        <AlertDialogHeader>
          <AlertDialogTitle>{question}</AlertDialogTitle>
          <AlertDialogDescription className="lmf-sr-only">{question}</AlertDialogDescription>
        </AlertDialogHeader>
        <AlertDialogFooter>
          <AlertDialogCancel>{back}</AlertDialogCancel>
          <AlertDialogAction onClick={onConfirm}>{confirm}</AlertDialogAction>
        </AlertDialogFooter>
      </AlertDialogContent>
    </AlertDialog>
  );
}

/** Mounted while the dialog is open, so each opening starts from `initial`. */
export function CloudFormDialog({ title, initial, users, selfId, onSave, onClose, onDelete }: CloudFormDialogProps) {
  const form = useForm<CloudFormValues>({ resolver: zodResolver(cloudFormSchema), defaultValues: initial, mode: 'onChange' });
  const { isDirty, isValid } = form.formState;
  useWarnUserBeforeLeaving(isDirty);
  const [saving, setSaving] = useState(false);
  const [failed, setFailed] = useState(false);
  const [asking, setAsking] = useState<'cancel' | 'delete' | undefined>(undefined);
  const [adding, setAdding] = useState(false);
  const switchId = useId();

  const members = useWatch({ control: form.control, name: 'members' });
  const admins = useWatch({ control: form.control, name: 'admins' });
  const addBookAdminOnly = useWatch({ control: form.control, name: 'addBookAdminOnly' });
  const usersById = useMemo(() => new Map(users.map((user) => [user.id, user])), [users]);

  const setAdmin = useCallback((id: string, admin: boolean) => form.setValue('admins', withAdmin({ admins: form.getValues('admins') }, id, admin), change), [form]);
  const removeMember = useCallback(
    (id: string) => {
      const next = withoutMember({ members: form.getValues('members'), admins: form.getValues('admins') }, id);
      form.setValue('members', next.members, change);
      form.setValue('admins', next.admins, change);
    },
    [form],
  );
  const addMember = useCallback((id: string) => form.setValue('members', withMember({ members: form.getValues('members') }, id), change), [form]);

  const close = () => {
    form.reset(initial);
    onClose();
  };
  const cancel = () => (form.formState.isDirty ? setAsking('cancel') : close());
  const submit = form.handleSubmit(async (values) => {
    setSaving(true);
    setFailed(false);
    try {
      await onSave(values);
    } catch {
      setFailed(true);
    } finally {
      setSaving(false);
    }
  });
  const remove = async () => {
    setAsking(undefined);
    setSaving(true);
    try {
      await onDelete?.();
    } finally {
      setSaving(false);
    }
  };

  return (
    <Dialog open onOpenChange={(open) => !open && cancel()}>
      <DialogContent className="lumenleaf-ui lumenleaf-ui-reset lmf-max-h-[95vh] lmf-max-w-2xl lmf-overflow-y-auto">
        <DialogHeader>
          <DialogTitle>{title}</DialogTitle>
          <DialogDescription className="lmf-sr-only">The cloud's name, description, members and whether members may add content.</DialogDescription>
        </DialogHeader>
        <Form {...form}>
          <form className="lmf-flex lmf-flex-col lmf-gap-4" onSubmit={(event) => void submit(event)}>
            <FormField
              control={form.control}
              name="name"
              render={({ field }) => (
                <FormItem>
                  <FormLabel>Title</FormLabel>
                  <FormControl>
                    <Input placeholder="Name *" required autoComplete="off" {...field} />
                  </FormControl>
                  <FormMessage />
                </FormItem>
              )}
            />
            <FormField
              control={form.control}
              name="description"
              render={({ field }) => (
                <FormItem>
                  <FormLabel>Description</FormLabel>
                  <FormControl>
                    <Textarea placeholder="Description" rows={3} {...field} />
                  </FormControl>
                  <FormMessage />
                </FormItem>
              )}
            />
            <div className="lmf-flex lmf-flex-col lmf-gap-2">
              <div className="lmf-flex lmf-items-center lmf-justify-between">
                <span className="lmf-text-sm lmf-font-medium">Members</span>
                <Button type="button" variant="outline" size="sm" aria-expanded={adding} onClick={() => setAdding(!adding)}>
                  Add Member
                </Button>
              </div>
              {adding && <AddMemberPanel users={users} selfId={selfId} members={members} onAdd={addMember} />}
              <MemberList members={members} admins={admins} usersById={usersById} selfId={selfId} onAdminChange={setAdmin} onRemove={removeMember} />
            </div>
            <div className="lmf-flex lmf-items-center lmf-justify-between lmf-gap-4">
              <Label htmlFor={switchId}>Members Can Add Content</Label>
              <Switch id={switchId} checked={!addBookAdminOnly} onCheckedChange={(on) => form.setValue('addBookAdminOnly', !on, change)} />
            </div>
            {failed && (
              <p role="alert" className="lmf-text-sm lmf-font-medium lmf-text-destructive">
                {SAVE_FAILED}
              </p>
            )}
            <DialogFooter className="sm:lmf-justify-between">
              <div>
                {onDelete && (
                  <Button type="button" variant="destructive" disabled={saving} onClick={() => setAsking('delete')}>
                    Delete
                  </Button>
                )}
              </div>
              <div className="lmf-flex lmf-gap-2">
                <Button type="button" variant="outline" onClick={cancel}>
                  Cancel
                </Button>
                <Button type="submit" disabled={!isValid || saving}>
                  Save
                </Button>
              </div>
            </DialogFooter>
          </form>
        </Form>
        {asking === 'cancel' && <Confirm question={CANCEL_QUESTION} back="Back" confirm="Cancel" onBack={() => setAsking(undefined)} onConfirm={close} />}
        {asking === 'delete' && <Confirm question={DELETE_QUESTION} back="Back" confirm="Delete" onBack={() => setAsking(undefined)} onConfirm={() => void remove()} />}
      </DialogContent>
    </Dialog>
  );
}
