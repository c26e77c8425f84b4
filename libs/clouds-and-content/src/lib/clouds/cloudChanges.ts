// What an Edit of a cloud sends. Another admin may have changed the cloud since the dialog opened (the
// delta poll brings that into the store), and the server replaces the cloud's fields with those sent, so
// the user's own edits are laid over the store's current copy, never over the copy the dialog opened
// with: a member the other admin took out stays out, and a field the user left alone keeps its new value.
import type { Cloud, CloudUpdate } from '@lumenleaf/state';
import { editFormValues, normaliseCloudFormData, type CloudFormValues } from './cloudForm';

const same = (a: unknown, b: unknown) => JSON.stringify(a) === JSON.stringify(b);

/** `current` with the ids the user added to `opened` and without those the user took out. */
function rebaseList(opened: readonly string[], edited: readonly string[], current: readonly string[]): string[] {
  const removed = new Set(opened.filter((id) => !edited.includes(id)));
  const kept = current.filter((id) => !removed.has(id));
  const added = edited.filter((id) => !opened.includes(id) && !kept.includes(id));
  return [...kept, ...added];
}

/** The user's edits (`edited` against `opened`) laid over the cloud as the store holds it now. */
export function rebaseEdits(opened: CloudFormValues, edited: CloudFormValues, current: Cloud): CloudFormValues {
  const now = editFormValues(current);
  const pick = <K extends 'name' | 'description' | 'addBookAdminOnly' | 'books'>(field: K) => (same(edited[field], opened[field]) ? now[field] : edited[field]);
  const members = rebaseList(opened.members, edited.members, now.members);
  // Whoever is no member is no admin either, as the server keeps it: a member the other admin took out
  // stays out even where this user ticked the box meanwhile.
  const admins = rebaseList(opened.admins, edited.admins, now.admins).filter((id) => members.includes(id));
  return { name: pick('name'), description: pick('description'), addBookAdminOnly: pick('addBookAdminOnly'), members, admins, books: pick('books') };
}

/**
 * The update an Edit's Save sends: the id and the normalised fields whose JSON text differs from the
 * store's current cloud. The store merges them into that same copy just before it sends the whole cloud.
 */
export function cloudEditChanges(opened: CloudFormValues, edited: CloudFormValues, current: Cloud, userId: string): CloudUpdate {
  const values = normaliseCloudFormData(rebaseEdits(opened, edited, current), userId);
  const update: CloudUpdate = { id: current.id };
  for (const field of Object.keys(values) as (keyof CloudFormValues)[]) {
    if (!same(values[field], current[field])) Object.assign(update, { [field]: values[field] });
  }
  return update;
}
