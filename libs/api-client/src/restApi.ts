// Every REST request the store sends, one function each, answering the raw response. The store's
// actions decide how to read each answer (answers.ts).
import { apiRequest } from './request';
import type { AppState, GetAllRequestBody } from './wire';

type Token = string | null | undefined;

const DELTA_VERSION = 3;

function deltaQuery(millisec: number | undefined) {
  return [
    ['millisec', millisec ?? 0],
    ['upToVersion', DELTA_VERSION],
    ['userEmail', ''],
  ] as const;
}

export const restApi = {
  getAll: (token: Token, body: GetAllRequestBody) => apiRequest('/api/lmf/v14/get/all', { method: 'POST', token, body }),
  deltaAll: (token: Token, millisec: number | undefined) =>
    apiRequest('/api/v14/delta/all', { token, query: deltaQuery(millisec) }),
  deltaAnnotations: (token: Token, millisec: number | undefined) =>
    apiRequest('/api/v14/delta/annotations', { token, query: deltaQuery(millisec) }),

  addCloud: (token: Token, cloud: object) => apiRequest('/api/v14/add/cloud', { method: 'POST', token, body: cloud }),
  updateCloud: (token: Token, id: string, update: object) =>
    apiRequest('/api/v14/update/cloud', { method: 'PUT', token, body: update, query: [['cloudId', id]] }),
  deleteCloud: (token: Token, id: string) =>
    apiRequest('/api/v14/delete/cloud', { method: 'DELETE', token, query: [['cloudId', id]] }),

  addAnnotation: (token: Token, body: object) =>
    apiRequest('/api/v14/add/annotation', { method: 'POST', token, body, keepAliveWhenSmall: true }),
  updateAnnotation: (token: Token, id: string, body: object) =>
    apiRequest('/api/v14/update/annotation', { method: 'PUT', token, body, query: [['id', id]], keepAliveWhenSmall: true }),
  deleteAnnotation: (token: Token, id: string) =>
    apiRequest('/api/v14/delete/annotation', { method: 'DELETE', token, query: [['id', id]] }),
  reviewAnnotation: (token: Token, id: string, body: { decision: string; note?: string; expectedRevision: number }) =>
    apiRequest(`/api/v14/annotations/${encodeURIComponent(id)}/review`, { method: 'POST', token, body }),
  reviewAllAnnotations: (
    token: Token,
    body: { ids: string[]; expectedRevisions: Record<string, number>; decision: 'approve' },
  ) => apiRequest('/api/v14/annotations/review-all', { method: 'POST', token, body }),

  addComment: (token: Token, body: object) => apiRequest('/api/v14/add/comment', { method: 'POST', token, body }),
  updateComment: (token: Token, id: string, body: object) =>
    apiRequest('/api/v14/update/comment', { method: 'PUT', token, body, query: [['id', id]] }),
  deleteComment: (token: Token, id: string) =>
    apiRequest('/api/v14/delete/comment', { method: 'DELETE', token, query: [['id', id]] }),

  addBookmark: (token: Token, body: object) => apiRequest('/api/v14/add/bookmark', { method: 'POST', token, body }),
  deleteBookmark: (token: Token, id: string) =>
    apiRequest('/api/v14/delete/bookmark', { method: 'DELETE', token, query: [['id', id]] }),

  /** `writes`: one entry per app state; `dateMs` the moment of the write. */
  updateAppStates: (token: Token, writes: ReadonlyArray<Partial<AppState> | Record<string, unknown>>, dateMs: number) =>
    apiRequest('/api/v14/update/app_state', { method: 'PUT', token, body: writes, query: [['currentDateMs', String(dateMs)]] }),
  updateEpubPages: (token: Token, body: { bookId: string; epubPages: string }) =>
    apiRequest('/api/v14/update/book_epub_pages/wc', { method: 'PUT', token, body }),

  userScopeParams: (token: Token) => apiRequest('/api/v14/user_scope_params', { token }),
  addStatistics: (token: Token, records: readonly object[]) =>
    apiRequest('/api/v14/add/statistics', { method: 'POST', token, body: records }),
  userActivity: (token: Token, records: readonly object[]) =>
    apiRequest('/api/v14/user_activity', { method: 'POST', token, body: records }),
};
