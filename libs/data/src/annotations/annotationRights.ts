// Who may change an item on a page, and who writes publisher notes for a book. Mirrors of the server's
// decisions, so the reader offers only what will work.

interface UserLike {
  id?: string | null;
  role?: string | null;
}

/** The author, or a teacher, may edit an item on a page. */
export function canEditAnnotation(user: UserLike | null | undefined, annotation: { author?: unknown } | null | undefined): boolean {
  if (!user?.id || !annotation) return false;
  return annotation.author === user.id || user.role === 'Teacher';
}

interface ScopeParams {
  U_Publisher_Author?: { publishers?: readonly string[] } | null;
  [scope: string]: unknown;
}

/** Whether the user writes for the book's publisher. */
export function isPublisherOfBook(book: { publisher?: string | null } | null | undefined, scopeParams: ScopeParams | null | undefined): boolean {
  const publisher = book?.publisher;
  if (!publisher) return false;
  return scopeParams?.U_Publisher_Author?.publishers?.includes(publisher) ?? false;
}

/** Longer selections are not looked up in the dictionary. */
export const maxDictionaryQueryLength = 200;
