// The request transport as the store's requests see it: every request goes through `nativeFetch`, which
// inside the shell picks the road (proxy, HTTP bridge, offline copy, change queue) and in a plain browser
// is the page's own fetch.
export {
  extractApiErrorMessage,
  extractUserIdFromAuthHeader,
  nativeFetch,
  subscribeToRefusedChanges,
  type FetchOptions,
  type RefusedChange,
} from '@lumenleaf/fetch-wrapper';
