// What a tile shows of an item: its content address, its kind, its picture and whether it can be opened.
import { getLatestLqsResources, getTileType, rewriteResourceURL, tileTypeDisplayMap, type TileType } from '@lumenleaf/common';
import type { Book } from '@lumenleaf/state';

export type ItemTileType = TileType | 'UNKNOWN';

/** The latest content file of the item's content-resource record, else its download address. */
export function contentUrlOf(book: Book): string | undefined {
  return getLatestLqsResources(book.lqsData).bookbytesUrl ?? book.downloadURI ?? undefined;
}

export function tileTypeOf(book: Book): ItemTileType {
  const url = contentUrlOf(book);
  return url ? getTileType(url) : 'UNKNOWN';
}

export function tileTypeLabel(type: ItemTileType): string {
  return type === 'UNKNOWN' ? 'Website' : tileTypeDisplayMap[type];
}

export function getImage(book: Book): string | undefined {
  return getLatestLqsResources(book.lqsData).thumbnailUrl ?? rewriteResourceURL(book.imageThumbnailURI);
}

export function isBookAvailable(book: Book): boolean {
  return !!book.downloadURI || (!!book.pdfURI && book.pdfURI !== 'nonBook') || !!book.lqsData;
}
