import { nuxeWebAppHost, productHosts } from './hosts';

/** The one shareable link to a place in a book; a link never carries an empty page. */
export function readerLink(base: string, cloudId: string, bookId: string, location?: string | null): string {
  const link = `${base}/read/${encodeURIComponent(cloudId)}/${encodeURIComponent(bookId)}`;
  return location ? `${link}?p=${encodeURIComponent(location)}` : link;
}

export interface ReaderLinkContext {
  native: boolean;
  nuxe: boolean;
  test: boolean;
  origin: string;
}

/**
 * The shell has no address of its own, so its links point to the brand's web application, which opens
 * them in the program where it is installed. A page served by the API host links to the main application.
 */
export function readerLinkBase({ native, nuxe, test, origin }: ReaderLinkContext): string {
  if (native) return `https://${nuxe ? nuxeWebAppHost(test) : productHosts(test).webApp}`;
  for (const isTest of [false, true]) {
    const hosts = productHosts(isTest);
    if (origin === `https://${hosts.api}`) return `https://${hosts.webApp}`;
  }
  return origin;
}
