// The river atlas (a PDF of the Year 9 English cloud) open in the reader inside the shell double, as the
// drawing tests open it to draw on its pages, and the annotation writes they read back.
import { demoId } from '@lumenleaf/servers';
import type { APIRequestContext, Page } from '@playwright/test';
import { expect, type ServersClient } from './fixtures';
import { startSignedIn, withNativeHttp, withShellDouble, withShellDownloads } from './session';

export const ENGLISH = demoId('cloud:Year 9 English');
export const ATLAS_ID = demoId('book:river-atlas');
export const ADD = '/api/v14/add/annotation';
export const UPDATE = '/api/v14/update/annotation';
export const DELETE = '/api/v14/delete/annotation';

/** Drawing needs a saved view state of version "3"; the reader's own position saves send none. */
export async function seedViewState(request: APIRequestContext, servers: ServersClient, email: string, view: Record<string, unknown> = {}) {
  const answer = await request.put(`${servers.url('api')}/api/v14/update/app_state?currentDateMs=${Date.now()}`, {
    headers: { Authorization: `Bearer ${await servers.tokenFor(email)}` },
    data: [{ tags: { webComponent: 'Reader', realm: 'ViewState', bookId: ATLAS_ID }, state: { annotationFilter: '', epubFont: 'sans-serif', location: '1', ...view }, date: Date.now(), version: '3' }],
  });
  expect(answer.ok()).toBe(true);
}

/** The atlas open for `email` with the saved view state `view`, its page 1 drawn. */
export async function openAtlas(page: Page, request: APIRequestContext, servers: ServersClient, email: string, view: Record<string, unknown> = {}) {
  await seedViewState(request, servers, email, view);
  await withShellDouble(page);
  await withNativeHttp(page);
  await withShellDownloads(page);
  await startSignedIn(page, servers, email);
  await page.goto(`${servers.url('page')}/read/${ENGLISH}/${ATLAS_ID}`);
  await expect(page.locator('[data-pagenumber="1"] [data-drawn="true"]')).toBeVisible({ timeout: 20_000 });
}
