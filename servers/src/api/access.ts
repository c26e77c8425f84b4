// Who may see and change what, as the real server decides it: a user sees the clouds they belong to,
// the books of those clouds and their own uploads, and the people of their clouds; a cloud's admins edit
// it; only staff create clouds; notes are their author's (or a user of role "Admin"'s), and the admins
// of every cloud a note is shared with review it.
import { randomBytes } from 'node:crypto';
import type { AccessClaims } from '../auth/tokens';
import type { WireRecord } from '../db/collections';
import type { ApiContext } from './context';

export const CLOUD_CREATOR_ROLES = new Set(['Teacher', 'SchoolAdmin', 'ResellerAdmin', 'Admin']);

/** A new id in the shape of the API's ObjectIds. */
export function newId(): string {
  return randomBytes(12).toString('hex');
}

/**
 * The id of an added record. One the app chose is kept, so the same add sent again changes the record it
 * made; a page's temporary id ("temp-…", given to an add queued offline) means nothing here, so the
 * record gets an id of the server's, which the answer's `result.id` hands back for the page to swap in.
 */
export function addedRecordId(clientId: unknown): string {
  return typeof clientId === 'string' && clientId !== '' && !clientId.startsWith('temp-') ? clientId : newId();
}

/** The server's clock as answers report it: a change written in the same millisecond still counts as later. */
export function serverMillisec(): number {
  return Date.now() - 1;
}

export const strings = (value: unknown): string[] => (Array.isArray(value) ? value.filter((item): item is string => typeof item === 'string') : []);

export function cloudBookIds(cloud: WireRecord): string[] {
  const ids = new Set(strings(cloud.books));
  for (const resource of (cloud.resources as { type?: string; id?: string }[] | undefined) ?? []) {
    if (resource.type === 'Book' && resource.id) ids.add(resource.id);
  }
  return [...ids];
}

export function isCloudAdmin(cloud: WireRecord, userId: string): boolean {
  return strings(cloud.admins).includes(userId);
}

export function isCloudMember(cloud: WireRecord, userId: string): boolean {
  return isCloudAdmin(cloud, userId) || strings(cloud.members).includes(userId);
}

/** What the user may do with one cloud. */
export function cloudPermissions(cloud: WireRecord, userId: string) {
  const admin = isCloudAdmin(cloud, userId);
  return {
    cloudId: cloud.id,
    canEdit: admin,
    canAddContent: admin || (isCloudMember(cloud, userId) && cloud.addBookAdminOnly !== true),
    canRemoveContent: admin,
    canDelete: admin,
  };
}

/** The user's view of the library, worked out once per request. */
export class Viewer {
  readonly userId: string;
  readonly role: string;
  private cloudsCache?: WireRecord[];
  private bookIdsCache?: Set<string>;

  constructor(
    private readonly context: Pick<ApiContext, 'clouds' | 'books'>,
    readonly claims: AccessClaims,
  ) {
    this.userId = claims.userId;
    this.role = claims.role;
  }

  get canCreateClouds(): boolean {
    return CLOUD_CREATOR_ROLES.has(this.role);
  }

  clouds(): WireRecord[] {
    this.cloudsCache ??= this.context.clouds.all().filter((cloud) => isCloudMember(cloud, this.userId));
    return this.cloudsCache;
  }

  cloudIds(): Set<string> {
    return new Set(this.clouds().map((cloud) => cloud.id));
  }

  /** The books of the user's clouds and the user's own uploads. */
  bookIds(): Set<string> {
    if (!this.bookIdsCache) {
      const ids = new Set<string>();
      for (const cloud of this.clouds()) for (const id of cloudBookIds(cloud)) ids.add(id);
      for (const book of this.context.books.all('owner = ?', this.userId)) ids.add(book.id);
      this.bookIdsCache = ids;
    }
    return this.bookIdsCache;
  }

  /** The people of the user's clouds, the user among them. */
  peopleIds(): Set<string> {
    const ids = new Set<string>([this.userId]);
    for (const cloud of this.clouds()) for (const id of [...strings(cloud.members), ...strings(cloud.admins)]) ids.add(id);
    return ids;
  }

  /** The school's clouds, for users whose scopes ask for them. */
  schoolClouds(): WireRecord[] {
    const scopes = (this.claims.userScope ?? '').split(' ');
    if (!scopes.includes('U_PopulateSchoolClouds') && this.role !== 'SchoolAdmin') return [];
    return this.context.clouds.all('institution = ?', this.claims.institution);
  }

  /**
   * A note the user wrote, one shared with them by name, one whose cloud's admins see it (shared with the
   * cloud's members or its teachers) or one shared with a cloud of theirs that no review holds back.
   */
  seesAnnotation(annotation: WireRecord): boolean {
    if (annotation.author === this.userId) return true;
    if (strings(annotation.visibleToUsers).includes(this.userId)) return true;
    const inClouds = new Set(strings(annotation.visibleInClouds));
    const toAdmins = new Set(strings(annotation.visibleToCloudAdmins));
    const held = HELD_STATES.has(moderationStatus(annotation));
    return this.clouds().some((cloud) => {
      const admin = isCloudAdmin(cloud, this.userId);
      if (toAdmins.has(cloud.id) && admin) return true;
      return inClouds.has(cloud.id) && (admin || !held);
    });
  }

  /** Only the author, or a user of role "Admin", changes what a note says. */
  mayEditAnnotation(annotation: WireRecord): boolean {
    return annotation.author === this.userId || this.role === 'Admin';
  }

  /** The author, an admin of a cloud the note is shared with, or a user of role "Admin". */
  mayDeleteAnnotation(annotation: WireRecord): boolean {
    if (this.mayEditAnnotation(annotation)) return true;
    return strings(annotation.visibleInClouds).some((id) => {
      const cloud = this.context.clouds.get(id);
      return cloud !== undefined && cloud.deleted !== true && isCloudAdmin(cloud, this.userId);
    });
  }

  /**
   * Moderation is one decision for every cloud a note is shared with, so a reviewer is staff, not the
   * note's author, and an admin of each of those clouds.
   */
  mayReview(annotation: WireRecord): boolean {
    if (this.role === 'Student' || annotation.author === this.userId) return false;
    const clouds = strings(annotation.visibleInClouds);
    if (clouds.length === 0) return false;
    return clouds.every((id) => {
      const cloud = this.context.clouds.get(id);
      return cloud !== undefined && cloud.deleted !== true && isCloudAdmin(cloud, this.userId);
    });
  }
}

/** The review states a note can be in, spelled as the API answers them. */
export const MODERATION_STATES = ['Pending', 'Approved', 'Rejected'] as const;
export type ModerationState = (typeof MODERATION_STATES)[number];

/** States that keep a note from the members of the clouds it is shared with. */
const HELD_STATES = new Set<string | undefined>(['Pending', 'Rejected']);

export function moderationStatus(annotation: WireRecord | undefined): string | undefined {
  const moderation = annotation?.moderation as { status?: unknown } | null | undefined;
  return typeof moderation?.status === 'string' ? moderation.status : undefined;
}

/**
 * The review state a note takes when it is written: a student's note waits for a teacher when a cloud is
 * newly among those it is shared with, and a sent-back one again whenever its author changes it while it is
 * shared; anything else keeps the state it had. A staff member's note is never held.
 */
export function moderationAfterWrite(
  before: WireRecord | undefined,
  after: { visibleInClouds?: unknown },
  authorIsStudent: boolean,
  writtenByAuthor: boolean,
): unknown {
  const kept = before?.moderation ?? null;
  if (!authorIsStudent) return HELD_STATES.has(moderationStatus(before)) ? null : kept;
  const shared = strings(after.visibleInClouds);
  if (shared.length === 0) return kept;
  const sharedBefore = new Set(strings(before?.visibleInClouds));
  if (shared.some((id) => !sharedBefore.has(id))) return { status: 'Pending' };
  if (writtenByAuthor && moderationStatus(before) === 'Rejected') return { status: 'Pending' };
  return kept;
}
