export interface CloudResource {
  type: string;
  id?: string | null;
}

export interface CloudBookLists {
  books?: ReadonlyArray<string | null | undefined> | null;
  resources?: ReadonlyArray<CloudResource> | null;
}

/**
 * A cloud's book ids: the legacy `books` list first, since it carries the cloud's custom order, then the
 * book resources not already in it, in the order they were added. Clouds list books in both places while
 * their contents move to `resources`, so repeats are dropped.
 */
export function cloudBookIds(cloud: CloudBookLists | null | undefined): string[] {
  if (!cloud) return [];
  const ids = new Set<string>();
  for (const id of cloud.books ?? []) if (id) ids.add(id);
  for (const resource of cloud.resources ?? []) if (resource.type === 'Book' && resource.id) ids.add(resource.id);
  return [...ids];
}

export function cloudHasBook(cloud: CloudBookLists | null | undefined, bookId: string | null | undefined): boolean {
  if (!bookId) return false;
  return cloudBookIds(cloud).includes(bookId);
}
