// Who sees a note or an item (its author, the cloud's teachers, or the whole cloud), who may review, edit
// and delete it. The server decides; these mirror it so the screens offer only what will work.
import type { Annotation, Moderation } from '@lumenleaf/data';

export type Audience = 'private' | 'teachers' | 'class';

export interface AudienceRow {
  value: Audience;
  label: string;
  who: string;
}

export const AUDIENCES: readonly AudienceRow[] = [
  { value: 'private', label: 'Private', who: 'Only you can see this.' },
  { value: 'teachers', label: 'Teachers', who: 'You and the teachers of this cloud can see this.' },
  { value: 'class', label: 'Cloud', who: 'Everybody in the cloud can see this.' },
];

/** How long after a choice the highlight card saves it. */
export const AUDIENCE_SAVE_MS = 1000;

type Shared = Pick<Annotation, 'visibleInClouds' | 'visibleToCloudAdmins' | 'visibleToUsers'>;
export type SharingFields = Required<Shared>;

export function audienceOf(item: Shared, cloudId: string | null | undefined): Audience {
  if (cloudId && (item.visibleInClouds ?? []).includes(cloudId)) return 'class';
  if (cloudId && (item.visibleToCloudAdmins ?? []).includes(cloudId)) return 'teachers';
  if ((item.visibleToUsers ?? []).length > 0) return 'teachers';
  return 'private';
}

/**
 * The sharing fields for a new audience. Private takes the item out of every cloud, not only this one;
 * people picked by name (the older sharing) are dropped for any choice.
 */
export function audiencePatch(item: Shared, next: Audience, cloudId: string | null | undefined): Partial<SharingFields> {
  if (!cloudId) return {};
  if (next === 'private') return { visibleInClouds: [], visibleToCloudAdmins: [], visibleToUsers: [] };
  const others = (list: string[] | undefined) => (list ?? []).filter((id) => id !== cloudId);
  return {
    visibleInClouds: [...others(item.visibleInClouds), ...(next === 'class' ? [cloudId] : [])],
    visibleToCloudAdmins: [...others(item.visibleToCloudAdmins), ...(next === 'teachers' ? [cloudId] : [])],
    visibleToUsers: [],
  };
}

/** The rows to offer: Teachers only where the cloud has teachers, unless it is the current choice. */
export function audienceOptions(cloudHasTeachers: boolean, current: Audience | 'mixed', cloudId: string | null | undefined): AudienceRow[] {
  if (!cloudId) return AUDIENCES.filter((row) => row.value === 'private');
  return AUDIENCES.filter((row) => row.value !== 'teachers' || cloudHasTeachers || current === 'teachers');
}

export function commonAudience(items: readonly Shared[], cloudId: string | null | undefined): Audience | 'mixed' {
  const audiences = new Set(items.map((item) => audienceOf(item, cloudId)));
  return audiences.size === 1 ? [...audiences][0]! : 'mixed';
}

/** A student's item newly shared with the whole cloud shows as waiting at once; the server sets the same. */
export function reviewPatch(item: Shared, next: Audience, cloudId: string | null | undefined, isStudent: boolean): Moderation | undefined {
  if (isStudent && next === 'class' && audienceOf(item, cloudId) !== 'class') return { status: 'Pending' };
  return undefined;
}

interface UserLike {
  id?: string | null;
  role?: string | null;
}
interface CloudLike {
  id: string;
  admins?: readonly string[] | null;
  deleted?: boolean | null;
}
type NoteLike = Pick<Annotation, 'author' | 'visibleInClouds'>;

/** Moderation is one decision for every cloud the note is shared with: staff who administer each of them. */
export function mayReview(user: UserLike | null | undefined, note: NoteLike | null | undefined, clouds: readonly CloudLike[]): boolean {
  if (!user?.id || !note || user.role === 'Student' || note.author === user.id) return false;
  const shared = note.visibleInClouds ?? [];
  if (shared.length === 0) return false;
  return shared.every((id) => {
    const cloud = clouds.find((known) => known.id === id);
    return !!cloud && !cloud.deleted && (cloud.admins ?? []).includes(user.id!);
  });
}

/** Only the author changes what a note says; a teacher sends it back instead. */
export function mayEditNote(user: UserLike | null | undefined, note: Pick<Annotation, 'author'> | null | undefined): boolean {
  return !!user?.id && !!note && note.author === user.id;
}

export function mayDeleteNote(user: UserLike | null | undefined, note: NoteLike | null | undefined, clouds: readonly CloudLike[]): boolean {
  if (!user?.id || !note) return false;
  if (note.author === user.id) return true;
  return (note.visibleInClouds ?? []).some((id) => clouds.some((cloud) => cloud.id === id && (cloud.admins ?? []).includes(user.id!)));
}

/** The decision a teacher is offered on a note: approve or send back a pending one, send back an approved one. */
export function offeredDecision(
  user: UserLike | null | undefined,
  note: (NoteLike & Pick<Annotation, 'moderation'>) | null | undefined,
  clouds: readonly CloudLike[],
): 'Pending' | 'Approved' | undefined {
  if (!mayReview(user, note, clouds)) return undefined;
  const status = note?.moderation?.status;
  if (status === 'Pending') return 'Pending';
  if (status === 'Rejected') return undefined;
  return 'Approved';
}
