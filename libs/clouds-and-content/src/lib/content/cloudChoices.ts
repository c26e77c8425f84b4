// The clouds the upload wizard and the content settings offer: the user's clouds, merged by id with the
// school's when the user may read those, by name; and a search over their names, best match first.
import { FuzzySearcher } from '@lumenleaf/common';
import type { Cloud } from '@lumenleaf/state';

export const CLOUD_SEARCH_DEBOUNCE_MS = 100;

/** `institutionClouds`: the school's clouds, or none when the user may not read them. */
export function offeredClouds(userClouds: Readonly<Record<string, Cloud>>, institutionClouds?: Readonly<Record<string, Cloud>>): Cloud[] {
  const byId = new Map<string, Cloud>(Object.values(institutionClouds ?? {}).map((cloud) => [cloud.id, cloud]));
  // The user's own record of a cloud carries the user's permissions, so it wins.
  for (const cloud of Object.values(userClouds)) byId.set(cloud.id, cloud);
  return [...byId.values()].sort((a, b) => (a.name ?? '').localeCompare(b.name ?? ''));
}

export interface CloudChoiceSearch {
  search(query: string): Cloud[];
}

export function buildCloudChoiceSearch(clouds: readonly Cloud[]): CloudChoiceSearch {
  const searcher = new FuzzySearcher(clouds as Cloud[], { keySelector: (cloud: Cloud) => cloud.name ?? '' });
  return { search: (query) => (query.trim() ? searcher.search(query) : [...clouds]) };
}
