import type * as TransportModule from '@lumenleaf/fetch-wrapper';

declare global {
  interface Window {
    /** The transport a test or benchmark put into the page. */
    lmfTransport: typeof TransportModule;
  }
}

export function transportBundle(): Promise<string>;
