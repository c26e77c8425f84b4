// The request transport: every request of the page, the online state, the offline copy of the
// library and the queue of changes made offline.
export { adaptiveFetch } from './transport/adaptiveFetch';
export { basicNativeRequest } from './transport/basicNativeRequest';
export { authorizationOf, extractUserIdFromAuthHeader, withoutAuthorizationHeader } from './transport/headers';
export { extractApiErrorMessage, HttpError, isHttpError } from './transport/httpError';
export { failureText, isNetworkError } from './transport/networkErrors';
export { ensureWrappedFetch, nativeFetch, patchFetch, wrappedFetch } from './transport/nativeFetch';
export type { DownloadStart, FetchOptions, GetAllFetchOptions } from './transport/options';
export { proxyFetch, shouldUseProxyFetch, type HttpRequest, type HttpResponse } from './transport/proxyRoad';
export { isProductContentHost, shouldIntercept } from './transport/routing';

export { currentLogin, notifyAuthFailure, setAccessTokenProvider, setOnAuthFailure } from './online/login';
export type { AccessTokenProvider, ReplayLogin } from './online/login';
export {
  checkIsOnlineNative,
  followWindowConnectivity,
  getIsOnline,
  reportNetworkError,
  setOidcAuthorityUrl,
  subscribeToOnlineState,
  verifyOnlineStatus,
} from './online/onlineState';

export {
  backgroundSavesSettled,
  deleteItem,
  replaceEntityId,
  retrieveCollection,
  saveCollection,
  saveCollectionInBackground,
  upsertAppStateBatch,
  upsertItem,
} from './offline/collections';
export { clearAllTables } from './offline/clearAllTables';
export { getAllNativeRequest } from './offline/libraryLoad';
export { reconstructResponse, type OfflineLibraryAnswer } from './offline/offlineAnswer';
export { persistMutationLocally } from './offline/persistMutation';
export { buildUserTableName, sanitizeTableSuffix } from './offline/tableNames';

export { REPLAY_BACKOFF_BASE_MS, REPLAY_BACKOFF_MAX_MS, replayBackoffMs } from './queue/backoff';
export {
  enqueuePendingChange,
  listPendingChanges,
  markPendingChangeBackoff,
  markPendingChangeFailed,
  markPendingChangeSynced,
  recordPendingChangeError,
  replaceIdInPendingChanges,
  type PendingChange,
  type PendingChangeAction,
  type PendingChangeStatus,
} from './queue/pendingChanges';
export { subscribeToRefusedChanges, type RefusedChange } from './queue/refusedChanges';
export { processPendingChanges, setReplayClock, syncPendingChanges, type ReplayCounts } from './queue/replay';
export { replayBeforeSignOut } from './queue/signOut';

export { CACHE_FOLDER, getContentType, sanitizeUrlToFilename } from './fileCache/cacheFileName';
export {
  cancelNativeDownloadByUrl,
  deleteBookCache,
  isFileCached,
  resolveNativeBookAssetInfo,
  resolveNativeBookAssetUrl,
  type BookAssetInfo,
} from './fileCache/bookCache';
export { handleNativeFetch, listenToDownloadProgress, type DownloadProgress } from './fileCache/handleNativeFetch';
export { getCachedNativeMediaUrl, resolveNativeMediaUrl } from './fileCache/mediaUrls';
export { useIsBookCached, type BookCachedState } from './fileCache/useIsBookCached';
export { NativeImage, type NativeImageProps } from './fileCache/NativeImage';
export { NativePlayer, type NativePlayerProps, type NativePlayerUrl } from './fileCache/NativePlayer';
