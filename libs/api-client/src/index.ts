// The store's REST entry points: how requests to the API are built and sent through the transport, how
// answers and refusals are read, the wire records, the own-content upload and the library's assessment reads.
export * from './answers';
export * from './assessments';
export * from './ownContent';
export { ABSOLUTE_PATH, apiRequest, apiUrl, KEEPALIVE_LIMIT_BYTES, type ApiRequest, type QueryValue } from './request';
export { restApi } from './restApi';
export { extractUserIdFromAuthHeader, subscribeToRefusedChanges, type RefusedChange } from './transport';
export type * from './wire';
