// The top bar's search over the page's clouds and their items: clouds by name, books by title, author
// and ISBN, assessments by their title ("VET Assessment") and id. The searchers are built once per list
// of clouds.
import { FuzzySearcher } from '@lumenleaf/common';
import type { Book } from '@lumenleaf/state';
import type { CloudWithBooks } from './specialClouds';

export const ASSESSMENT_TITLE = 'VET Assessment';

export type SearchItem =
  | { kind: 'book'; id: string; title: string; cloud: CloudWithBooks; book: Book }
  | { kind: 'assessment'; id: string; title: string; cloud: CloudWithBooks };

export interface ResultGroup {
  cloud: CloudWithBooks;
  items: SearchItem[];
}

export interface LibrarySearch {
  search(query: string): ResultGroup[];
}

function itemsOf(cloud: CloudWithBooks): SearchItem[] {
  const books: SearchItem[] = cloud.bookData.map((book) => ({ kind: 'book', id: book.id, title: book.title, cloud, book }));
  const assessments: SearchItem[] = (cloud.resources ?? [])
    .filter((resource) => resource.type === 'VETAssessment')
    .map((resource) => ({ kind: 'assessment', id: resource.id, title: ASSESSMENT_TITLE, cloud }));
  return [...books, ...assessments];
}

function keysOf(item: SearchItem): string[] {
  if (item.kind === 'assessment') return [item.title, item.id];
  return [item.book.title ?? '', item.book.authorName ?? '', item.book.isbn ?? ''];
}

/** `clouds`: the page's clouds in page order, every item of each whatever the Hide settings. */
export function buildLibrarySearch(clouds: readonly CloudWithBooks[]): LibrarySearch {
  const itemsByCloud = new Map(clouds.map((cloud) => [cloud.id, itemsOf(cloud)]));
  const allItems = clouds.flatMap((cloud) => itemsByCloud.get(cloud.id)!);
  const cloudSearcher = new FuzzySearcher(clouds as CloudWithBooks[], { keySelector: (cloud: CloudWithBooks) => cloud.name ?? '' });
  const itemSearcher = new FuzzySearcher(allItems, { keySelector: keysOf });
  return {
    search(raw) {
      const query = raw.trim();
      if (!query) return clouds.map((cloud) => ({ cloud, items: [] }));
      const matchedClouds = cloudSearcher.search(query);
      const matched = new Set(matchedClouds.map((cloud) => cloud.id));
      const groups: ResultGroup[] = matchedClouds.map((cloud) => ({ cloud, items: itemsByCloud.get(cloud.id)! }));
      const others = new Map<string, ResultGroup>();
      for (const item of itemSearcher.search(query)) {
        if (matched.has(item.cloud.id)) continue;
        let group = others.get(item.cloud.id);
        if (!group) {
          group = { cloud: item.cloud, items: [] };
          others.set(item.cloud.id, group);
          groups.push(group);
        }
        group.items.push(item);
      }
      return groups;
    },
  };
}
