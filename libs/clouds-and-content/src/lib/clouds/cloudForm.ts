// The cloud form's values: how they start for a new cloud and for an edit, the rules they must meet as
// typed, their normalisation before sending, and the member list's own edits.
import { z } from '@lumenleaf/data';
import type { Cloud } from '@lumenleaf/state';

export interface CloudFormValues {
  name: string;
  description: string;
  /** Only admins may add content; the form's switch shows the opposite. */
  addBookAdminOnly: boolean;
  members: string[];
  admins: string[];
  books: string[];
}

export const NAME_TOO_SHORT = 'Name must be longer than 3 characters';
export const NAME_TOO_LONG = 'Name must be less than 100 characters long';
export const NAME_RESERVED = 'My Purchases and My Interactive Logins are reserved names and cannot be used';
export const DESCRIPTION_TOO_LONG = 'Description must be less than 1000 characters long';

const RESERVED = /my purchase|my interactive login/i;

// The rules hold for the values as typed: a name of two letters with blanks around it passes, and is
// sent trimmed. (A name of three characters passes, whatever the message says.)
export const cloudFormSchema = z.object({
  name: z
    .string()
    .min(3, NAME_TOO_SHORT)
    .max(100, NAME_TOO_LONG)
    .refine((name) => !RESERVED.test(name), NAME_RESERVED),
  description: z.string().max(999, DESCRIPTION_TOO_LONG),
  addBookAdminOnly: z.boolean(),
  members: z.array(z.string()),
  admins: z.array(z.string()),
  books: z.array(z.string()),
});

/** Each field's first broken rule. */
export function cloudFormErrors(values: CloudFormValues): Partial<Record<keyof CloudFormValues, string>> {
  const result = cloudFormSchema.safeParse(values);
  const errors: Partial<Record<keyof CloudFormValues, string>> = {};
  for (const issue of result.success ? [] : result.error.issues) {
    const field = issue.path[0] as keyof CloudFormValues;
    errors[field] ??= issue.message;
  }
  return errors;
}

export function createFormValues(userId: string): CloudFormValues {
  return { name: '', description: '', addBookAdminOnly: true, members: [userId], admins: [userId], books: [] };
}

export function editFormValues(cloud: Cloud): CloudFormValues {
  return {
    name: cloud.name ?? '',
    description: cloud.description ?? '',
    addBookAdminOnly: cloud.addBookAdminOnly ?? true,
    members: [...(cloud.members ?? [])],
    admins: [...(cloud.admins ?? [])],
    books: [...(cloud.books ?? [])],
  };
}

const once = (ids: readonly string[]) => [...new Set(ids)];

/** The values as they are sent: the name on one line, trimmed; the signed-in user a member and an admin. */
export function normaliseCloudFormData(values: Partial<CloudFormValues> & Pick<CloudFormValues, 'name'>, userId: string): CloudFormValues {
  return {
    name: values.name.trim().replace(/\s/g, ' '),
    description: (values.description ?? '').trim(),
    addBookAdminOnly: values.addBookAdminOnly ?? true,
    members: once([...(values.members ?? []), userId]),
    admins: once([...(values.admins ?? []), userId]),
    books: values.books ?? [],
  };
}

export function withAdmin(values: Pick<CloudFormValues, 'admins'>, id: string, admin: boolean): string[] {
  return admin ? once([...values.admins, id]) : values.admins.filter((held) => held !== id);
}

/** A removed member loses the cloud's admin rights as well: nobody could take them away afterwards. */
export function withoutMember(values: Pick<CloudFormValues, 'members' | 'admins'>, id: string): Pick<CloudFormValues, 'members' | 'admins'> {
  return { members: values.members.filter((member) => member !== id), admins: values.admins.filter((admin) => admin !== id) };
}

export function withMember(values: Pick<CloudFormValues, 'members'>, id: string): string[] {
  return once([...values.members, id]);
}
