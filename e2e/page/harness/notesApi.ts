// Notes made on the API as one of the seed's users before a page opens, the way a classmate or teacher
// would have made them elsewhere.
import { demoId } from '@lumenleaf/servers';
import type { APIRequestContext } from '@playwright/test';
import { expect, type ServersClient } from './fixtures';

/** A request to the API as `email`, whose answer must carry no error; gives the answer's result. */
export async function asUser(
  request: APIRequestContext,
  servers: ServersClient,
  email: string,
  path: string,
  data: unknown,
  method: 'POST' | 'PUT' = 'POST',
): Promise<{ id?: string } | undefined> {
  const answer = await request.fetch(`${servers.url('api')}${path}`, { method, headers: { Authorization: `Bearer ${await servers.tokenFor(email)}` }, data });
  const body = (await answer.json()) as { result?: { id?: string }; error?: string };
  expect(body.error, `${method} ${path}`).toBeUndefined();
  return body.result;
}

export interface TextHighlight {
  author: string;
  id: string;
  book: string;
  page: number;
  quote: string;
  /** Where it lies on its page, at zoom 1. */
  box: { x: number; y: number; width: number; height: number };
}

/** The add body of `author`'s private highlight of `quote` on a PDF page, with `extra` over it. */
export function textHighlight({ author, id, book, page, quote, box }: TextHighlight, extra: Record<string, unknown> = {}) {
  const { x, y, width, height } = box;
  return {
    id,
    authorID: demoId(`user:${author}`),
    bookID: book,
    bookType: 'PDF',
    type: 'Text',
    version: '2',
    color: '#ffd400',
    selectedText: quote,
    text: '',
    location: { pageNumber: page },
    data: { rects: [{ x, y, left: x, top: y, right: x + width, bottom: y + height, width, height }] },
    visibleInClouds: [],
    visibleToUsers: [],
    options: {},
    ...extra,
  };
}
