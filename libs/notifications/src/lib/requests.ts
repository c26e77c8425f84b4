// The bell's four requests to the API. The shell's transport raises a refusal as an `HttpError`; it is
// read like any other answer with its status and body.
import { isHttpError } from '@lumenleaf/fetch-wrapper';
import { apiRequest, type ApiRequest } from '@lumenleaf/state';
import { readAnswer } from './answers';
import { isActiveNotification, type ClassNote, type Notification, type NotificationFeed, type NotificationReadTarget } from './records';

type Token = string | null | undefined;

async function call(path: string, request: ApiRequest): Promise<unknown> {
  let response: Response;
  try {
    response = await apiRequest(path, request);
  } catch (error) {
    if (isHttpError(error)) return readAnswer(error.status, error.body);
    throw error;
  }
  return readAnswer(response.status, await response.text().catch(() => ''));
}

const asList = <T>(value: unknown): T[] => (Array.isArray(value) ? (value as T[]) : []);

export async function getNotifications(token: Token, signal?: AbortSignal): Promise<NotificationFeed> {
  const answer = (await call('/api/v14/notifications', { token, signal })) as Partial<NotificationFeed> | null | undefined;
  const items = asList<Notification>(answer?.items);
  const activeCount = typeof answer?.activeCount === 'number' ? answer.activeCount : items.filter(isActiveNotification).length;
  return { items, activeCount };
}

/** Marks what the list showed seen; inside a book only that book's. */
export async function markNotificationsSeen(token: Token, bookId?: string): Promise<void> {
  await call('/api/v14/notifications/seen', { method: 'POST', token, body: bookId === undefined ? {} : { bookId } });
}

/** Marks the news about a target read; answers how many were marked. */
export async function markNotificationsRead(token: Token, target: NotificationReadTarget): Promise<number> {
  const answer = (await call('/api/v14/notifications/read', { method: 'POST', token, body: { target } })) as { updated?: unknown } | null | undefined;
  return typeof answer?.updated === 'number' ? answer.updated : 0;
}

/** The shared notes waiting for this teacher, oldest first. */
export async function getNotesToReview(token: Token, signal?: AbortSignal): Promise<ClassNote[]> {
  return asList<ClassNote>(await call('/api/v14/annotations/review', { token, signal }));
}
