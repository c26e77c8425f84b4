// What each cloud card works out from the signed-in user and the cloud: what the user may do with it, its
// counts, its summary line, and which of its items it shows.
import { NOTHING_SAVED, NOTHING_SAVED_TEXT, type Book, type Cloud, type LoadStatus, type PermissionMap, type User } from '@lumenleaf/state';
import { isMyContent, isMyPurchases, MY_CONTENT_NAME, MY_PURCHASES_NAME, type CloudWithBooks, type LibraryUser } from './specialClouds';
import type { Notification } from '@lumenleaf/notifications';

const SCHOOL_STAFF_ROLES = new Set(['Admin', 'ResellerAdmin', 'SchoolAdmin']);
const ORDERING_ROLES = new Set(['Admin', 'ResellerAdmin', 'GroupAdmin', 'SchoolAdmin']);

export type ContentStatus = 'loading' | 'loaded' | 'failed';

export function contentStatus(clouds: LoadStatus, books: LoadStatus): ContentStatus {
  if (clouds === 'failed' || books === 'failed') return 'failed';
  if (clouds === 'loaded' && books === 'loaded') return 'loaded';
  return 'loading';
}

/** The failure state's text, which says so when the device is offline and holds no copy of the library. */
export function loadFailureText(failureCodes: readonly (string | undefined)[]): string {
  const nothingSaved = failureCodes.includes(NOTHING_SAVED);
  return `My clouds couldn’t be loaded${nothingSaved ? ` ${NOTHING_SAVED_TEXT}` : ''}. Check your connection and try again.`;
}

export function mayAddContent(cloud: Cloud, user: LibraryUser): boolean {
  if (isMyContent(cloud)) return user.role !== 'Student';
  if (!cloud.permissions?.canAddContent) return false;
  return SCHOOL_STAFF_ROLES.has(user.role) || (cloud.addBookAdminOnly === false && user.role !== 'Student') || cloud.admins.includes(user.id);
}

/** New cloud: staff whose permission map lets them read content. */
export function mayCreateClouds(role: string | null | undefined, permissions: PermissionMap): boolean {
  return !!role && role !== 'Student' && !!permissions.content?.read;
}

export function canChangeBookOrder(cloud: Cloud, role: string, userId: string): boolean {
  if (isMyContent(cloud)) return false;
  return cloud.admins.includes(userId) || ORDERING_ROLES.has(role) || !!cloud.permissions?.canEdit;
}

export function mayViewClassProgress(cloud: Cloud, role: string): boolean {
  if (role !== 'Teacher' || isMyContent(cloud) || isMyPurchases(cloud)) return false;
  return (cloud.resources ?? []).some((resource) => resource.type === 'VETAssessment' || resource.type === 'AssessmentGroup');
}

export function memberCount(cloud: Cloud): number {
  if (isMyContent(cloud) || isMyPurchases(cloud)) return 0;
  return new Set(cloud.members).size;
}

export function studentCount(cloud: Cloud, users: readonly User[]): number {
  const members = new Set(cloud.members);
  return users.filter((user) => user.role === 'Student' && members.has(user.id)).length;
}

export interface AssessmentCounts {
  /** Groups plus the assessments outside every group. */
  assessments: number;
  groups: number;
}

/** `grouped`: the assessments known to belong to one of this cloud's groups. */
export function assessmentCounts(cloud: Cloud, grouped: ReadonlySet<string> = new Set()): AssessmentCounts {
  if (isMyContent(cloud)) return { assessments: 0, groups: 0 };
  const resources = cloud.resources ?? [];
  const groups = resources.filter((resource) => resource.type === 'AssessmentGroup').length;
  const loose = resources.filter((resource) => resource.type === 'VETAssessment' && !grouped.has(resource.id)).length;
  return { assessments: groups + loose, groups };
}

const counted = (n: number, one: string, many: string) => `${n} ${n === 1 ? one : many}`;

export function summaryLine(counts: AssessmentCounts, items: number, members: number): string {
  const parts: string[] = [];
  if (counts.groups > 0) parts.push(counted(counts.groups, 'assessment group', 'assessment groups'));
  const assessments = counts.assessments - counts.groups;
  if (assessments > 0) parts.push(counted(assessments, 'assessment', 'assessments'));
  if (items > 0) parts.push(counted(items, 'item', 'items'));
  if (members > 0) parts.push(counted(members, 'member', 'members'));
  return parts.join(' · ');
}

export function emptyCardText(cloud: Cloud, mayAdd: boolean): string {
  if (isMyContent(cloud)) return mayAdd ? 'Nothing here yet. Content you add shows here, whether or not it’s in a cloud.' : 'Nothing here yet.';
  return mayAdd ? 'No content yet. Add content or an assessment group to get started.' : 'No content to display yet.';
}

export const studentsText = (n: number) => counted(n, 'student', 'students');
export const cloudsText = (n: number) => counted(n, 'cloud', 'clouds');

/**
 * The items each card shows: with the rule on, My Content leaves out the user's uploads that are also in
 * another cloud, and My Purchases its books that are also in another cloud ("another cloud": any card but
 * those two). A cloud being arranged (`arranging`) shows all of its items.
 */
export function shownItems(clouds: readonly CloudWithBooks[], hideItemsInOtherClouds: boolean, arranging: ReadonlySet<string> = new Set()): Map<string, Book[]> {
  const shown = new Map<string, Book[]>();
  for (const cloud of clouds) shown.set(cloud.id, cloud.bookData);
  if (!hideItemsInOtherClouds) return shown;
  const myContent = clouds.find((cloud) => cloud.name === MY_CONTENT_NAME);
  const purchases = clouds.filter((cloud) => cloud.name === MY_PURCHASES_NAME);
  const elsewhere = new Set<string>();
  for (const cloud of clouds) {
    if (cloud === myContent || cloud.name === MY_PURCHASES_NAME) continue;
    for (const book of cloud.bookData) elsewhere.add(book.id);
  }
  for (const cloud of [myContent, ...purchases]) {
    if (!cloud || arranging.has(cloud.id)) continue;
    shown.set(cloud.id, cloud.bookData.filter((book) => !elsewhere.has(book.id)));
  }
  return shown;
}

/** The cloud's notes to review: for its admins, the unresolved jobs whose target is this cloud. */
export function toReviewCount(cloud: Pick<Cloud, 'id' | 'admins'>, userId: string, items: readonly Notification[]): number {
  if (!cloud.admins?.includes(userId)) return 0;
  return items.filter((item) => item.kind === 'NoteToReview' && !item.resolvedAt && item.target?.cloudId === cloud.id).length;
}

export const toReviewName = (count: number, cloudName: string): string => `${count} student ${count === 1 ? 'note' : 'notes'} to review in ${cloudName}`;
