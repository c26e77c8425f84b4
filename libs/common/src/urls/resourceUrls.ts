import type { LQSBookData, LQSResource } from '@lumenleaf/data';
import { recordError } from '../telemetry/errorReporting';
import { buildSetting } from '../settings/buildSettings';
import { productHosts } from './hosts';

const LOCAL_HOSTS = new Set(['localhost', '127.0.0.1']);

/**
 * Normalises a book or image address that the API hands out under one of its historic hosts: secure
 * scheme, and the API and resource hosts replaced by the content server of the same domain. Local
 * development content passes unchanged. An address that is not absolute is reported and gives none.
 */
export function rewriteResourceURL(address: string | null | undefined): string | undefined {
  if (!address) return undefined;
  let url: URL;
  try {
    url = new URL(address);
  } catch (error) {
    recordError(error);
    return undefined;
  }
  if (LOCAL_HOSTS.has(url.hostname)) return address;
  if (url.protocol === 'http:') url.protocol = 'https:';
  for (const test of [false, true]) {
    const hosts = productHosts(test);
    if ([hosts.api, hosts.contentResource, hosts.legacyResource].includes(url.host)) {
      url.host = hosts.contentServer;
      break;
    }
  }
  return url.toString();
}

/**
 * A content-resource file's address: on the content-resource service the build names (the local one
 * for development and tests), else the production one, normalised so it ends on the content server.
 */
export function buildLqsResourceUrl(resource: LQSResource): string {
  const origin = buildSetting('CONTENT_ORIGIN')?.replace(/\/+$/, '') || `https://${productHosts(false).contentResource}`;
  const address = `${origin}/lqs/${resource.type.toLowerCase()}/${resource.fileName}.${resource.fileExt}`;
  return rewriteResourceURL(address) ?? address;
}

export interface LatestLqsResources {
  thumbnail?: LQSResource;
  bookbytes?: LQSResource;
  thumbnailUrl?: string;
  bookbytesUrl?: string;
}

/** The newest cover and content file of a book; on equal versions the one listed first stays. */
export function getLatestLqsResources(data: LQSBookData | null | undefined): LatestLqsResources {
  const latest: LatestLqsResources = {};
  for (const resource of data?.resources ?? []) {
    const kind = resource.type === 'Thumbnail' ? 'thumbnail' : resource.type === 'Bookbytes' ? 'bookbytes' : undefined;
    if (!kind) continue;
    const kept = latest[kind];
    if (!kept || resource.version > kept.version) latest[kind] = resource;
  }
  if (latest.thumbnail) latest.thumbnailUrl = buildLqsResourceUrl(latest.thumbnail);
  if (latest.bookbytes) latest.bookbytesUrl = buildLqsResourceUrl(latest.bookbytes);
  return latest;
}
