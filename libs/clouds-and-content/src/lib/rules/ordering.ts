// The order of the library's clouds and of the items in them: the default order the page works out from
// the store and the display settings, and the user's saved order laid over it.
import { cloudBookIds } from '@lumenleaf/data';
import type { Book, Cloud, HomeSettings } from '@lumenleaf/state';
import {
  interactiveLoginsCloud,
  isInteractiveBook,
  isInteractiveLoginsByName,
  isMyPurchasesByName,
  type CloudWithBooks,
} from './specialClouds';

export type OrderSettings = Pick<HomeSettings, 'myPurchasesCloudPosition' | 'myInteractiveLoginsPosition' | 'hideEmptyClouds'>;

function createdTime(book: Book): number {
  const time = book.created ? Date.parse(book.created) : Number.NaN;
  return Number.isNaN(time) ? Number.NEGATIVE_INFINITY : time;
}

/** A cloud's items: the books of its id list that the user has, in its own order or the newest first. */
export function cloudItems(cloud: Cloud, booksById: ReadonlyMap<string, Book>): Book[] {
  const items: Book[] = [];
  for (const id of cloudBookIds(cloud)) {
    const book = booksById.get(id);
    if (book) items.push(book);
  }
  if (!cloud.customBookSortOrder) items.sort((a, b) => createdTime(b) - createdTime(a));
  return items;
}

function specialOrder(position: string, top: number, bottom: number, index: number): number {
  if (position === 'top') return top;
  if (position === 'bottom') return bottom;
  return index;
}

const byName = (a: { name: string }, b: { name: string }) => (a.name ?? '').localeCompare(b.name ?? '');
const byOrder = (a: { order: number }, b: { order: number }) => a.order - b.order;

/** The default order of the user's clouds, without My Content. */
export function groupFilterSortClouds(
  clouds: Readonly<Record<string, Cloud>> | readonly Cloud[],
  books: readonly Book[],
  settings: OrderSettings,
  now: string = new Date().toISOString(),
): CloudWithBooks[] {
  const booksById = new Map(books.map((book) => [book.id, book]));
  const list: CloudWithBooks[] = Object.values(clouds).map((cloud) => ({ ...cloud, bookData: cloudItems(cloud, booksById), order: 0 }));
  const { myPurchasesCloudPosition: purchases, myInteractiveLoginsPosition: logins } = settings;
  if (logins !== 'hide') list.push(interactiveLoginsCloud(books, now));
  let kept = purchases === 'hide' ? list.filter((cloud) => !isMyPurchasesByName(cloud)) : list;
  kept = kept.map((cloud) => (isMyPurchasesByName(cloud) ? { ...cloud, bookData: cloud.bookData.filter((book) => !isInteractiveBook(book)) } : cloud));
  if (logins === 'hide') kept = kept.filter((cloud) => !isInteractiveLoginsByName(cloud));
  if (settings.hideEmptyClouds) kept = kept.filter((cloud) => cloud.bookData.length > 0);
  kept.sort(byName);
  kept.forEach((cloud, index) => {
    if (isMyPurchasesByName(cloud)) cloud.order = specialOrder(purchases, -8, 9998, index);
    else if (isInteractiveLoginsByName(cloud)) cloud.order = specialOrder(logins, -9, 9997, index);
    else cloud.order = index;
  });
  return kept.sort(byOrder);
}

/** The page's list before the saved order: My Content among the default list by its order. */
export function withMyContent(myContent: CloudWithBooks, defaultOrder: readonly CloudWithBooks[]): CloudWithBooks[] {
  return [myContent, ...defaultOrder].sort(byOrder);
}

/**
 * The user's saved order over the default one: the saved clouds first as saved, then each other cloud
 * straight after its nearest predecessor in the default order that is already placed (first when none).
 */
export function applyCloudOrder<T extends { id: string }>(defaultOrder: readonly T[], savedIds: readonly string[] | undefined): T[] {
  if (!savedIds?.length) return [...defaultOrder];
  const byId = new Map(defaultOrder.map((cloud) => [cloud.id, cloud]));
  const placed: T[] = [];
  const isPlaced = new Set<string>();
  for (const id of savedIds) {
    const cloud = byId.get(id);
    if (!cloud || isPlaced.has(id)) continue;
    placed.push(cloud);
    isPlaced.add(id);
  }
  defaultOrder.forEach((cloud, index) => {
    if (isPlaced.has(cloud.id)) return;
    let at = 0;
    for (let before = index - 1; before >= 0; before--) {
      const predecessor = defaultOrder[before]!;
      if (isPlaced.has(predecessor.id)) {
        at = placed.indexOf(predecessor) + 1;
        break;
      }
    }
    placed.splice(at, 0, cloud);
    isPlaced.add(cloud.id);
  });
  return placed;
}

/** The ids with `moved` taken out and put in where `target` was; nothing when either is missing or both are one. */
export function moveCloud(ids: readonly string[], moved: string, target: string): string[] | undefined {
  const from = ids.indexOf(moved);
  const to = ids.indexOf(target);
  if (from < 0 || to < 0 || moved === target) return undefined;
  const next = [...ids];
  next.splice(from, 1);
  next.splice(to, 0, moved);
  return next;
}

/**
 * The id list a new item order saves: the shown items in their new order, then the cloud's other books
 * in their own order, so that items the user cannot see stay in the cloud.
 */
export function itemOrderToSave(shownIds: readonly string[], cloud: Cloud): string[] {
  const shown = new Set(shownIds);
  return [...shownIds, ...cloudBookIds(cloud).filter((id) => !shown.has(id))];
}
