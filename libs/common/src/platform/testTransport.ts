// For tests: a transport that is online, never refreshes and keeps nothing, with any member replaced.
import type { PageTransport } from './pageTransport';

export function testTransport(overrides: Partial<PageTransport> = {}): PageTransport {
  return {
    getIsOnline: () => true,
    subscribeToOnlineState: (listener) => {
      listener(true);
      return () => {};
    },
    verifyOnlineStatus: async () => true,
    setOidcAuthorityUrl: () => {},
    setOnAuthFailure: () => {},
    setAccessTokenProvider: () => {},
    clearAllTables: async () => {},
    ...overrides,
  };
}
