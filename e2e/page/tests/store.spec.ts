// The store filled from the local REST API after sign-in, kept fresh by the delta poll while the window
// has focus, and a refused note save shown as the store's toast.
import type { Page } from '@playwright/test';
import { expect, test } from '../harness/fixtures';
import { startSignedIn, withNativeHttp, withShellDouble } from '../harness/session';

const TESSA = 'tessa.morgan@riverbend.example';
const SAM = 'sam.lee@riverbend.example';
const NOAH = 'noah.kim@riverbend.example';
const ALEX = 'alex.rivera@riverbend.example';

/** What these tests read of the store's state. */
interface StoreView {
  AuthState: { user: { id: string; email: string; access_token: string }; permissions: Record<string, { read: boolean; write: boolean } | undefined> };
  BooksState: { books: { id: string }[] };
  CloudsState: { permissions?: { canAddCloud: boolean } };
  UserState: { users: unknown[] };
  AnnotationsState: { annotations: unknown[] };
  ApplicationState: { lastPoll: { allServerMillisec?: number } };
}

interface StoreHandle {
  store: { getState(): StoreView; dispatch(action: unknown): Promise<{ type: string }> };
  actions: { annotationsActions: { asyncActions: { addAnnotation(note: object): unknown } } };
}

/** The library's cloud cards: the seeded two, My Interactive Logins and My Content. */
const cloudCards = (page: Page) => page.locator('section[data-cloud-id]');
const storeState = (page: Page) => page.evaluate(() => (window as unknown as { __LMF_STORE__: StoreHandle }).__LMF_STORE__.store.getState());

async function openSignedIn(page: Page, servers: Parameters<typeof startSignedIn>[1], email: string) {
  await page.addInitScript(() => {
    (window as { __LMF_SETTINGS__?: object }).__LMF_SETTINGS__ = { EXPOSE_STORE: '1' };
  });
  await withShellDouble(page);
  const sent = await withNativeHttp(page);
  await startSignedIn(page, servers, email);
  await page.goto('/');
  /** The requests this page sent to `path`. */
  return (path: string) => sent.filter((url) => url.pathname === path);
}

for (const [who, email, canAddCloud] of [
  ['a teacher', TESSA, true],
  ['a student', SAM, false],
] as const) {
  test(`signed in as ${who}, the store holds their library from the server`, async ({ page, servers }) => {
    const sentTo = await openSignedIn(page, servers, email);
    await expect(cloudCards(page)).toHaveCount(4);
    // One load of people, clouds and books, the library's read of the app states, and one request for
    // the scope parameters.
    expect(sentTo('/api/lmf/v14/get/all')).toHaveLength(4);
    expect(sentTo('/api/v14/user_scope_params')).toHaveLength(1);
    const state = await storeState(page);
    expect(state.BooksState.books).toHaveLength(4);
    expect(state.CloudsState.permissions).toEqual({ canAddCloud });
    expect(state.UserState.users).toHaveLength(5);
    expect(state.AuthState.user).toMatchObject({ email, access_token: expect.any(String) });
    expect(state.ApplicationState.lastPoll.allServerMillisec).toBeGreaterThan(0);
    expect(state.AuthState.permissions.content?.write ?? false).toBe(canAddCloud);
  });
}

test('a change on the server reaches the store with the next poll while the window has focus, not before', async ({ page, servers, request }) => {
  await page.clock.install();
  const noahsRequests = await openSignedIn(page, servers, NOAH);
  await expect(cloudCards(page)).toHaveCount(4);
  // The window gains focus: a quiet refresh (after the first load's three reads and the library's read
  // of the app states). The poll comes one interval after the first load: a refresh never moves the
  // delta stamp on.
  await page.evaluate(() => window.dispatchEvent(new Event('focus')));
  await expect.poll(() => noahsRequests('/api/lmf/v14/get/all').length).toBe(7);

  const name = `Reading club ${Date.now()}`;
  const created = await request.post(`${servers.url('api')}/api/v14/add/cloud`, {
    headers: { Authorization: `Bearer ${await servers.tokenFor(ALEX)}` },
    data: { name, members: [(await storeState(page)).AuthState.user.id], admins: [], books: [] },
  });
  expect(created.ok()).toBe(true);

  await page.clock.runFor(290_000);
  await expect(cloudCards(page)).toHaveCount(4);
  expect(noahsRequests('/api/v14/delta/all')).toHaveLength(0);

  await page.clock.runFor(15_000);
  await expect(cloudCards(page).filter({ hasText: name })).toContainText('No content to display yet.');
  expect(noahsRequests('/api/v14/delta/all')).toHaveLength(1);
});

test('a refused note save shows the toast the store makes of it', async ({ page, servers }) => {
  await openSignedIn(page, servers, SAM);
  await expect(cloudCards(page)).toHaveCount(4);
  const result = await page.evaluate(async () => {
    const { store, actions } = (window as unknown as { __LMF_STORE__: StoreHandle }).__LMF_STORE__;
    const { id: author } = store.getState().AuthState.user;
    const note = { id: crypto.randomUUID(), book: store.getState().BooksState.books[0]!.id, author, text: 'What the heck', location: { pageNumber: 1 }, visibleInClouds: [], visibleToUsers: [] };
    const settled = await store.dispatch(actions.annotationsActions.asyncActions.addAnnotation(note));
    return { type: settled.type, kept: store.getState().AnnotationsState.annotations.length };
  });
  expect(result).toEqual({ type: 'annotations/add/rejected', kept: 0 });
  await expect(page.getByText('Annotation not saved: Your note contains language that is not allowed')).toBeVisible();
});
