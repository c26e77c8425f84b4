import type { LQSResource } from '@lumenleaf/data';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as errorReporting from '../telemetry/errorReporting';
import { webAppOrigin } from './hosts';
import { readerLink, readerLinkBase } from './readerLinks';
import { buildLqsResourceUrl, getLatestLqsResources, rewriteResourceURL } from './resourceUrls';

const resource = (type: string, version: number, fileName: string): LQSResource => ({
  type,
  version,
  fileName,
  mimeType: 'application/pdf',
  fileExt: type === 'Thumbnail' ? 'png' : 'pdf',
  finalFileSize: 1,
  srcChecksum: 'x',
  minor: 0,
  longId: fileName,
});

afterEach(() => {
  vi.restoreAllMocks();
});

describe('rewriteResourceURL', () => {
  it.each([
    ['plain HTTP on the production API host', 'http://api.lumenleaf.example/books/a.pdf', 'https://content.lumenleaf.example/books/a.pdf'],
    ['the content-resource host', 'https://lqs.lumenleaf.example/lqs/bookbytes/a.pdf', 'https://content.lumenleaf.example/lqs/bookbytes/a.pdf'],
    ['the older resource host of the test domain', 'http://resources.lumenleaf-test.example/i.png', 'https://content.lumenleaf-test.example/i.png'],
    ['another host only gets the secure scheme', 'http://images.example.org/i.png?x=1', 'https://images.example.org/i.png?x=1'],
    ['local content on localhost stays exactly as it was', 'http://localhost:9400/a.pdf', 'http://localhost:9400/a.pdf'],
    ['local content on 127.0.0.1 stays too', 'http://127.0.0.1:4300/a.pdf', 'http://127.0.0.1:4300/a.pdf'],
    ['a host with a port is not a known host', 'http://api.lumenleaf.example:8443/a', 'https://api.lumenleaf.example:8443/a'],
  ])('%s', (_case, address, expected) => {
    expect(rewriteResourceURL(address)).toBe(expected);
  });

  it('answers none for no address', () => {
    expect(rewriteResourceURL(undefined)).toBeUndefined();
    expect(rewriteResourceURL('')).toBeUndefined();
  });

  it('reports a path without scheme and host and answers none', () => {
    const reported = vi.spyOn(errorReporting, 'recordError');
    expect(rewriteResourceURL('/books/a.pdf')).toBeUndefined();
    expect(reported).toHaveBeenCalledOnce();
  });
});

describe('content-resource addresses', () => {
  beforeEach(() => {
    window.__LMF_SETTINGS__ = { CONTENT_ORIGIN: 'https://lqs.lumenleaf.example' };
  });
  afterEach(() => {
    delete window.__LMF_SETTINGS__;
  });

  it('builds a resource address on the content server', () => {
    expect(buildLqsResourceUrl(resource('Bookbytes', 1, 'atlas'))).toBe('https://content.lumenleaf.example/lqs/bookbytes/atlas.pdf');
  });

  it('builds it on the local content service of a development build', () => {
    window.__LMF_SETTINGS__ = { CONTENT_ORIGIN: 'http://localhost:4300/' };
    expect(buildLqsResourceUrl(resource('Thumbnail', 1, 'atlas'))).toBe('http://localhost:4300/lqs/thumbnail/atlas.png');
  });

  it('keeps the newest of each kind, the earlier one on equal versions', () => {
    const latest = getLatestLqsResources({
      resources: [
        resource('Thumbnail', 1, 't1'),
        resource('Thumbnail', 3, 't3'),
        resource('Bookbytes', 2, 'first'),
        resource('Bookbytes', 2, 'second'),
        resource('Audio', 9, 'other'),
      ],
    });
    expect(latest.thumbnail?.fileName).toBe('t3');
    expect(latest.bookbytes?.fileName).toBe('first');
    expect(latest.thumbnailUrl).toBe('https://content.lumenleaf.example/lqs/thumbnail/t3.png');
    expect(latest.bookbytesUrl).toBe('https://content.lumenleaf.example/lqs/bookbytes/first.pdf');
  });

  it.each([[undefined], [null], [{ resources: [] }]])('answers an empty record for %j', (data) => {
    expect(getLatestLqsResources(data)).toEqual({});
  });
});

describe('reader links', () => {
  it.each([
    ['ids are percent-encoded and no page is added', 'c 1', 'b/1', undefined, 'https://app.lumenleaf.example/read/c%201/b%2F1'],
    ['an empty location adds no page', 'c1', 'b1', '', 'https://app.lumenleaf.example/read/c1/b1'],
    ['a location is encoded into p', 'c1', 'b1', 'epubcfi(/6/4!/4/2)', 'https://app.lumenleaf.example/read/c1/b1?p=epubcfi(%2F6%2F4!%2F4%2F2)'],
  ])('%s', (_case, cloudId, bookId, location, expected) => {
    expect(readerLink('https://app.lumenleaf.example', cloudId, bookId, location)).toBe(expected);
  });

  it.each([
    ['the shell links to the product', { native: true, nuxe: false, test: false, origin: 'x' }, 'https://app.lumenleaf.example'],
    ['the shell links to the co-brand', { native: true, nuxe: true, test: false, origin: 'x' }, 'https://nuxe.app.lumenleaf.example'],
    ['a test build links to the test host', { native: true, nuxe: false, test: true, origin: 'x' }, 'https://app.lumenleaf-test.example'],
    ['a page on the API host links to the web application', { native: false, nuxe: false, test: false, origin: 'https://api.lumenleaf.example' }, 'https://app.lumenleaf.example'],
    ['a page elsewhere keeps its origin', { native: false, nuxe: false, test: false, origin: 'http://localhost:4200' }, 'http://localhost:4200'],
  ])('%s', (_case, context, base) => {
    expect(readerLinkBase(context)).toBe(base);
  });
});

describe('webAppOrigin', () => {
  afterEach(() => {
    delete window.__LMF_SETTINGS__;
  });

  it.each([
    ['a build against the local servers', {}, 'http://localhost:4200'],
    ['a test harness with servers on free ports', { API_ORIGIN: 'http://127.0.0.1:39001' }, 'http://localhost:4200'],
    ['a build for the product', { API_ORIGIN: 'https://api.lumenleaf.example' }, 'https://app.lumenleaf.example'],
    ['a build for the product’s test servers', { API_ORIGIN: 'https://api.lumenleaf-test.example', TEST_BUILD: '1' }, 'https://app.lumenleaf-test.example'],
    ['the co-brand', { API_ORIGIN: 'https://api.lumenleaf.example', NUXE_BUILD: 'true' }, 'https://nuxe.app.lumenleaf.example'],
    ['the setting itself, without a trailing slash', { WEBAPP_ORIGIN: 'http://127.0.0.1:39002/' }, 'http://127.0.0.1:39002'],
    ['an empty setting, meaning the page’s own origin', { WEBAPP_ORIGIN: '' }, ''],
  ])('%s', (_, settings, origin) => {
    window.__LMF_SETTINGS__ = settings;
    expect(webAppOrigin()).toBe(origin);
  });
});
