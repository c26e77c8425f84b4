// The three clouds the library treats apart: My Content (made by the page from the user's own uploads),
// My Interactive Logins (made by the page from every interactive item) and My Purchases (a real cloud,
// known by its name).
import type { BrandCloudNames } from '@lumenleaf/common';
import type { Book, Cloud } from '@lumenleaf/state';

export interface CloudWithBooks extends Cloud {
  /** The cloud's items, in display order. */
  bookData: Book[];
  /** Only for sorting. */
  order: number;
}

export const MY_CONTENT_ID = 'my-content';
export const MY_CONTENT_NAME = 'My Content';
export const INTERACTIVE_LOGINS_ID = 'int';
export const INTERACTIVE_LOGINS_NAME = 'My Interactive Logins';
export const MY_PURCHASES_NAME = 'My Purchases';

/** Ordering and filtering know My Purchases by its name in any letter case. */
export function isMyPurchasesByName(cloud: Pick<Cloud, 'name'>): boolean {
  return (cloud.name ?? '').toLowerCase() === 'my purchases';
}

export function isInteractiveLoginsByName(cloud: Pick<Cloud, 'name'>): boolean {
  return (cloud.name ?? '').toLowerCase() === 'my interactive logins';
}

/** Counting members and class progress compare the exact name. */
export function isMyPurchases(cloud: Pick<Cloud, 'name'>): boolean {
  return cloud.name === MY_PURCHASES_NAME;
}

export function isMyContent(cloud: Pick<Cloud, 'id' | 'name'>): boolean {
  return cloud.id === MY_CONTENT_ID;
}

export function isInteractiveBook(book: Pick<Book, 'intLoginData' | 'isbn'>): boolean {
  return !!book.intLoginData || (book.isbn ?? '').includes('LMF_INT');
}

export interface LibraryUser {
  id: string;
  role: string;
  institution?: string | null;
}

/** My Content: every book the user owns, the latest change first. */
export function myContentCloud(user: LibraryUser, books: readonly Book[], now: string): CloudWithBooks {
  const own = books.filter((book) => book.owner === user.id);
  own.sort((a, b) => {
    const x = a.updated ?? '';
    const y = b.updated ?? '';
    return x < y ? 1 : x > y ? -1 : 0;
  });
  return {
    id: MY_CONTENT_ID,
    name: MY_CONTENT_NAME,
    description: '',
    type: 'custom',
    order: 9999,
    admins: [user.id],
    members: [user.id],
    institution: user.institution ?? '',
    books: [],
    addBookAdminOnly: true,
    persistent: true,
    customBookSortOrder: false,
    institutions: [],
    resellers: [],
    permissions: { cloudId: MY_CONTENT_ID, canAddContent: false, canRemoveContent: false, canEdit: false, canDelete: false },
    created: now,
    updated: now,
    bookData: own,
  };
}

/** My Interactive Logins: every interactive item, by id from the highest. */
export function interactiveLoginsCloud(books: readonly Book[], now: string): CloudWithBooks {
  const items = books.filter(isInteractiveBook).sort((a, b) => (a.id < b.id ? 1 : a.id > b.id ? -1 : 0));
  return {
    id: INTERACTIVE_LOGINS_ID,
    name: INTERACTIVE_LOGINS_NAME,
    description: INTERACTIVE_LOGINS_NAME,
    type: 'System',
    admins: [],
    members: [],
    books: [],
    addBookAdminOnly: true,
    persistent: true,
    customBookSortOrder: false,
    archivedFor: [],
    institutions: [],
    resellers: [],
    extConfig: {},
    axcelerateId: '',
    subject: '',
    yearLevel: '',
    deleted: false,
    order: 0,
    created: now,
    updated: now,
    bookData: items,
  };
}

/** The name a card shows: the brand's for the three special clouds, else the cloud's own. */
export function cloudDisplayName(cloud: Pick<Cloud, 'name'>, names: BrandCloudNames): string {
  switch (cloud.name) {
    case MY_PURCHASES_NAME:
      return names.MY_PURCHASES;
    case INTERACTIVE_LOGINS_NAME:
      return names.MY_INTERACTIVE_LOGINS;
    case MY_CONTENT_NAME:
      return names.MY_CONTENTS;
    default:
      return cloud.name;
  }
}
