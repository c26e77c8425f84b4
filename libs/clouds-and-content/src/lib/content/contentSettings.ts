// The content settings of an own upload: the values the sheet starts from, the clouds heading and hint,
// and the item the save sends ("replace": the item ends in exactly the ticked clouds).
import { cloudHasBook } from '@lumenleaf/data';
import type { Book, Cloud } from '@lumenleaf/state';

export interface ContentSettingsValues {
  bookId: string;
  title: string;
  description: string;
  printable: boolean;
  comments: boolean;
  clouds: string[];
  type: string;
  downloadURI: string;
  thumbnailURI: string;
  authorName: string;
  cloudAction: 'replace';
}

export function settingsValuesOf(book: Book, offered: readonly Cloud[]): ContentSettingsValues {
  return {
    bookId: book.id,
    title: book.title ?? '',
    description: book.description ?? '',
    printable: book.options?.printable ?? false,
    comments: !book.options?.disableComments,
    clouds: offered.filter((cloud) => cloudHasBook(cloud, book.id)).map((cloud) => cloud.id),
    type: book.type ?? '',
    downloadURI: book.downloadURI ?? '',
    thumbnailURI: book.imageThumbnailURI ?? '',
    authorName: book.authorName ?? '',
    cloudAction: 'replace',
  };
}

export function cloudsHeading(count: number): string {
  if (count === 0) return 'In no clouds';
  return count === 1 ? 'In 1 cloud' : `In ${count} clouds`;
}

export function cloudsHint(count: number): string {
  return count === 0 ? 'Only you can see it, in My Content. Choose clouds to share it.' : 'Everyone in these clouds can open it. It stays in My Content too.';
}

/** The item "Save changes" sends. */
export function settingsSaveBody(book: Book, values: ContentSettingsValues, now: Date) {
  return {
    id: book.id,
    title: values.title,
    downloadURI: values.downloadURI || book.downloadURI || '',
    description: values.description || '',
    authorName: values.authorName || '',
    imageThumbnailURI: values.thumbnailURI || book.imageThumbnailURI || '',
    type: values.type || book.type || 'EBook',
    options: { disableComments: !values.comments, printable: values.printable },
    cloudIds: values.clouds,
    cloudAction: 'replace' as const,
    fileSize: book.fileSize ?? 0,
    created: book.created ?? now.toISOString(),
    updated: now.toISOString(),
    deleted: book.deleted ?? false,
  };
}

/** Where "Open" takes the item: the first of the page's clouds holding it, else My Content. */
export function openingCloud<C extends Cloud>(book: Book, defaultOrder: readonly C[], myContent: C): C {
  return defaultOrder.find((cloud) => cloudHasBook(cloud, book.id)) ?? myContent;
}
