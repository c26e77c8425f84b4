// The content manager's messages: where it runs, how its messages to the page read (a base64 text of
// UTF-8 JSON {type, payload}), and the user record the page tells it about.
import type { AuthUser } from '@lumenleaf/state';

/** What the content manager may send; the page acts on READY and HOME and ignores the rest. */
export const INCOMING_TYPES = new Set([
  'SEND_INFO',
  'READY',
  'CREATE_ANNOTATION',
  'UPDATE_ANNOTATION',
  'DELETE_ANNOTATION',
  'CREATE_BOOKMARK',
  'UPDATE_BOOKMARK',
  'DELETE_BOOKMARK',
  'CREATE_COMMENT',
  'UPDATE_COMMENT',
  'DELETE_COMMENT',
  'FETCH_ALL',
  'UPDATE_VIEW_STATE',
  'UPDATE_USERPREF_STATE',
  'UPDATE_CONTENT_STATE',
  'HOME',
  'UPDATE_TAG',
  'UPDATE_BOOK',
  'UPDATE_CLOUD',
  'CREATE_READSTAT',
  'SET_SELECTION_MENU',
  'SET_TOUCH_MENU',
  'RELOAD',
  'IOS_URL_INTERCEPTOR_ON',
  'IOS_URL_INTERCEPTOR_OFF',
  'PRINT_HTML',
]);

/** The four the page sends, each whenever its value changes while the content manager is ready. */
export type OutgoingType = 'CLOUD_STATE_UPDATE' | 'USER_STATE_UPDATE' | 'BOOKS_STATE_UPDATE' | 'TAG_STATE_UPDATE';

export interface ContentMessage {
  type: string;
  payload: unknown;
}

/**
 * The content manager's origin from the setting, a bare host or a whole origin; https only, since the
 * page tells it who is signed in. Nothing for any other setting.
 */
export function contentManagerOrigin(setting: string | undefined): string | undefined {
  const text = setting?.trim();
  if (!text) return undefined;
  const address = /^[a-z][a-z0-9+.-]*:\/\//i.test(text) ? text : `https://${text}`;
  try {
    const url = new URL(address);
    return url.protocol === 'https:' && url.host !== '' ? url.origin : undefined;
  } catch {
    return undefined;
  }
}

export function contentFrameAddress(origin: string): string {
  return `${origin}/?version=web&platform=android`;
}

/** A message of the content manager, or nothing for data that is no base64 JSON text of a known type. */
export function decodeContentMessage(data: unknown): ContentMessage | undefined {
  if (typeof data !== 'string') return undefined;
  try {
    const bytes = Uint8Array.from(atob(data), (char) => char.charCodeAt(0));
    const message = JSON.parse(new TextDecoder('utf-8', { fatal: true }).decode(bytes)) as unknown;
    if (message === null || typeof message !== 'object') return undefined;
    const { type, payload } = message as { type?: unknown; payload?: unknown };
    return typeof type === 'string' && INCOMING_TYPES.has(type) ? { type, payload } : undefined;
  } catch {
    return undefined;
  }
}

/** The signed-in user as the content manager hears of it: the store's record without any refresh or ID token. */
export function contentUser(user: AuthUser): Record<string, unknown> {
  const { refresh_token: _refresh, id_token: _id, ...told } = user;
  return told;
}
