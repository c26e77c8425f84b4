// Own content in the library against the local servers, as a teacher and a student: the upload wizard
// from a cloud and from My Content with each kind of thumbnail (what is sent, in which order, and what
// the server keeps), a failed thumbnail upload and the close guard, and the content settings sheet from
// a My Content tile and from a gear (a cloud fewer, Delete and its failure). The library changes, so
// these tests run against servers of their own.
import { coverEpub, demoId, docxFile, pngPicture, twoPagePdf, wavFile } from '@lumenleaf/servers';
import type { APIRequestContext, Locator, Page } from '@playwright/test';
import { expect, test } from '../harness/fixtures';
import { serversOfTheirOwn } from '../harness/ownServers';
import { addOwnBook, startSignedIn, withFileCache, withNativeHttp, withShellDouble } from '../harness/session';

const TESSA = 'tessa.morgan@riverbend.example';
const SAM = 'sam.lee@riverbend.example';
const ENGLISH = 'Year 9 English';
const SCIENCE = 'Year 10 Science';
const UPLOAD = '/api/lmf/v14/upload/book';
const ITEM = '/api/lmf/v14/update/book/wc';

const own = serversOfTheirOwn({ resetEach: true });
const servers = own.control;

/** The page inside the shell double, signed in, on the library. */
async function openLibrary(page: Page, email: string) {
  await withShellDouble(page);
  await withNativeHttp(page);
  await withFileCache(page);
  await startSignedIn(page, servers, email);
  await page.goto(`${own.urls.page}/`);
  await expect(page.getByRole('heading', { name: 'My clouds' })).toBeVisible();
}

const card = (page: Page, name: string) => page.locator(`section[data-cloud-id][aria-label="${name}"]`);
const wizardOf = (page: Page) => page.getByRole('dialog').filter({ has: page.getByRole('list', { name: 'Steps' }) });
const next = (wizard: Locator) => wizard.getByRole('button', { name: 'Next', exact: true }).click();

interface Upload {
  name: string;
  mimeType: string;
  buffer: Buffer;
}
const fileOf = async (name: string, mimeType: string, bytes: Uint8Array | Promise<Uint8Array>): Promise<Upload> => ({ name, mimeType, buffer: Buffer.from(await bytes) });

/** Opens the wizard from a card and takes it to the thumbnail step with the given content. */
async function toThumbnails(page: Page, from: string, type: string, content: { file?: Upload; url?: string }) {
  await card(page, from).getByRole('button', { name: 'Add content' }).click();
  const wizard = wizardOf(page);
  await expect(wizard.getByRole('heading', { name: 'Content Type' })).toBeVisible();
  await wizard.getByRole('button', { name: type }).click();
  await expect(wizard.getByRole('heading', { name: 'Upload Content' })).toBeVisible();
  if (content.file) await wizard.locator('input[type=file]').setInputFiles(content.file);
  if (content.url) await wizard.getByRole('textbox').fill(content.url);
  await next(wizard);
  await expect(wizard.getByRole('heading', { name: 'Select Thumbnail' })).toBeVisible();
  return wizard;
}

/** From the thumbnail step to the end: the title as it stands (checked), the clouds, the agreement. */
async function finish(wizard: Locator, title: string, clouds: { tick?: string[]; expectTicked?: string[] } = {}) {
  await next(wizard);
  await expect(wizard.getByRole('textbox', { name: 'Title' })).toHaveValue(title);
  await next(wizard);
  await expect(wizard.getByRole('heading', { name: 'Select Clouds' })).toBeVisible();
  for (const name of clouds.expectTicked ?? []) await expect(wizard.getByRole('checkbox', { name })).toBeChecked();
  for (const name of clouds.tick ?? []) await wizard.getByRole('checkbox', { name }).click();
  await next(wizard);
  await expect(wizard.getByRole('button', { name: 'Submit' })).toBeDisabled();
  await wizard.getByRole('checkbox', { name: 'I Agree' }).click();
  await wizard.getByRole('button', { name: 'Submit' }).click();
}

/** The upload and create requests in the order the server saw them. */
async function sequence() {
  const logged = [...(await servers.requests({ service: 'api', path: UPLOAD })), ...(await servers.requests({ service: 'api', path: ITEM, method: 'POST' }))];
  return logged.sort((a, b) => a.seq - b.seq).map((request) => (request.path === UPLOAD ? String(request.query.lqsResourceType) : 'create'));
}
const createdBody = async () => JSON.parse((await servers.requests({ service: 'api', path: ITEM, method: 'POST' })).at(-1)!.body!) as Record<string, unknown>;

/** The item the server lists for the teacher under this title. */
async function itemTitled(request: APIRequestContext, title: string) {
  const answer = await request.post(`${own.urls.api}/api/lmf/v14/get/all`, {
    headers: { Authorization: `Bearer ${await servers.tokenFor(TESSA)}` },
    data: { upToVersion: '3', bookOpts: { get: true } },
  });
  const books = ((await answer.json()) as { result: { books: Record<string, string>[] } }).result.books;
  return books.find((book) => book.title === title);
}

test('a student is offered no Add content', async ({ page }) => {
  await openLibrary(page, SAM);
  await expect(card(page, ENGLISH)).toBeVisible();
  await expect(page.getByRole('button', { name: 'Add content' })).toHaveCount(0);
});

test('from a cloud, a PDF with its second page as thumbnail: bytes, thumbnail and item in that order', async ({ page, request }) => {
  await openLibrary(page, TESSA);
  const pdf = await fileOf('two-pages.pdf', 'application/pdf', twoPagePdf());
  const wizard = await toThumbnails(page, ENGLISH, 'PDF / EPUB', { file: pdf });
  await expect(wizard.getByRole('tab', { name: 'From the Book' })).toHaveAttribute('aria-selected', 'true');
  await expect(wizard.getByText('Select a Page')).toBeVisible();
  const pages = wizard.getByRole('region', { name: 'Pages' });
  await expect(pages.getByRole('img', { name: 'Page 2' })).toBeVisible();
  await wizard.getByRole('button', { name: 'Next slide' }).click();
  await expect(pages).toHaveAttribute('data-current-page', '2');
  const pageTwo = await pages.getByRole('img', { name: 'Page 2' }).getAttribute('src');
  await next(wizard);
  await expect(wizard.getByRole('img', { name: 'Thumbnail' })).toHaveAttribute('src', pageTwo!);
  await wizard.getByRole('button', { name: 'Back' }).click();
  await expect(wizard.getByRole('heading', { name: 'Select Thumbnail' })).toBeVisible();
  await wizard.getByRole('button', { name: 'Next slide' }).click();
  await expect(pages).toHaveAttribute('data-current-page', '2');
  await finish(wizard, 'two-pages', { expectTicked: [ENGLISH] });

  await expect(wizard).toHaveCount(0);
  await expect(card(page, ENGLISH).getByRole('button', { name: 'two-pages', exact: true })).toBeVisible();
  expect(await sequence()).toEqual(['Bookbytes', 'Thumbnail', 'create']);
  expect(await createdBody()).toMatchObject({ cloudIds: [demoId('cloud:Year 9 English')], title: 'two-pages', type: 'EBook', options: { printable: false, comments: false } });
  const item = (await itemTitled(request, 'two-pages'))!;
  expect(Buffer.from(await (await request.get(item.downloadURI!)).body()).equals(pdf.buffer)).toBe(true);
  const thumbnail = Buffer.from(await (await request.get(item.imageThumbnailURI!)).body());
  expect(`data:image/png;base64,${thumbnail.toString('base64')}`).toBe(pageTwo);
});

const kinds: { name: string; from: string; type: string; content: () => Promise<{ file?: Upload; url?: string }>; tab?: string; title: string; itemType: string; cloud?: boolean; prepare?: (wizard: Locator) => Promise<void> }[] = [
  {
    name: 'a Word document with a Create thumbnail',
    from: ENGLISH,
    type: 'Word / Excel / PowerPoint',
    content: async () => ({ file: await fileOf('Reading list.docx', 'application/vnd.openxmlformats-officedocument.wordprocessingml.document', docxFile()) }),
    title: 'Reading list',
    itemType: 'Media',
    cloud: true,
    prepare: async (wizard) => {
      await expect(wizard.getByRole('textbox', { name: 'Thumbnail Text' })).toHaveValue('Reading list');
    },
  },
  {
    name: 'a WAV with an uploaded thumbnail',
    from: ENGLISH,
    type: 'Audio File / Podcast / MP3',
    content: async () => ({ file: await fileOf('bell.wav', 'audio/wav', wavFile()) }),
    tab: 'Upload',
    title: 'bell',
    itemType: 'EBook',
    cloud: true,
    prepare: async (wizard) => {
      await wizard.getByLabel('Upload Image').setInputFiles(await fileOf('cover.png', 'image/png', pngPicture()));
      await expect(wizard.getByRole('img', { name: 'Uploaded thumbnail' })).toBeVisible();
    },
  },
  {
    name: 'an image used as its own thumbnail',
    from: ENGLISH,
    type: 'Image',
    content: async () => ({ file: await fileOf('map.png', 'image/png', pngPicture(90, 120, [20, 160, 60])) }),
    title: 'map',
    itemType: 'EBook',
    cloud: true,
    prepare: async (wizard) => {
      await expect(wizard.getByRole('img', { name: 'Source' })).toBeVisible();
    },
  },
  {
    name: 'an EPUB with its cover',
    from: ENGLISH,
    type: 'PDF / EPUB',
    content: async () => ({ file: await fileOf('covered.epub', 'application/epub+zip', coverEpub('png')) }),
    title: 'covered',
    itemType: 'EBook',
    cloud: true,
    prepare: async (wizard) => {
      await expect(wizard.getByRole('img', { name: 'Source' })).toHaveAttribute('src', /^data:image\/png;base64,/);
    },
  },
  {
    name: 'a website from My Content with no cloud',
    from: 'My Content',
    type: 'Website',
    content: async () => ({ url: 'https://www.example.com' }),
    title: 'www.example',
    itemType: 'Media',
    prepare: async (wizard) => {
      await expect(wizard.getByRole('textbox', { name: 'Thumbnail Text' })).toHaveValue('www.example.com');
    },
  },
];

for (const kind of kinds) {
  test(`adds ${kind.name}`, async ({ page, request }) => {
    await openLibrary(page, TESSA);
    const wizard = await toThumbnails(page, kind.from, kind.type, await kind.content());
    if (kind.tab) await wizard.getByRole('tab', { name: kind.tab }).click();
    await kind.prepare?.(wizard);
    await finish(wizard, kind.title, { expectTicked: kind.cloud ? [kind.from] : [] });
    await expect(wizard).toHaveCount(0);
    const body = await createdBody();
    expect(body).toMatchObject({ title: kind.title, type: kind.itemType, cloudIds: kind.cloud ? [demoId(`cloud:${kind.from}`)] : [] });
    expect(await sequence()).toEqual(kind.content === kinds.at(-1)!.content ? ['Thumbnail', 'create'] : ['Bookbytes', 'Thumbnail', 'create']);
    const item = (await itemTitled(request, kind.title))!;
    const thumbnail = Buffer.from(await (await request.get(item.imageThumbnailURI!)).body());
    expect(thumbnail.subarray(1, 4).toString()).toBe('PNG');
    // My Content leaves out what is also in a cloud.
    await expect(card(page, kind.from).getByRole('button', { name: kind.title, exact: true })).toBeVisible();
  });
}

test('a failed thumbnail upload says so, creates nothing and keeps the values; closing asks first', async ({ page }) => {
  await openLibrary(page, TESSA);
  await servers.script({ service: 'api', method: 'POST', path: UPLOAD, status: 500, body: { result: null, error: 'disk full' }, times: 1 });
  const wizard = await toThumbnails(page, SCIENCE, 'Website', { url: 'https://example.org/lessons/' });
  await wizard.getByRole('textbox', { name: 'Thumbnail Text' }).fill('Lessons');
  await next(wizard);
  await wizard.getByRole('textbox', { name: 'Title' }).fill('Lessons online');
  await next(wizard);
  await next(wizard);
  await wizard.getByRole('checkbox', { name: 'I Agree' }).click();
  await wizard.getByRole('button', { name: 'Submit' }).click();
  const failed = page.getByRole('alertdialog', { name: 'Upload Failed' });
  await expect(failed.getByText('Failed to upload content. Please try again.')).toBeVisible();
  await failed.getByRole('button', { name: 'Close' }).click();
  await expect(wizard.getByRole('heading', { name: 'Terms and Conditions' })).toBeVisible();
  expect(await sequence()).toEqual(['Thumbnail']);

  await wizard.getByRole('button', { name: 'Back' }).click();
  await wizard.getByRole('button', { name: 'Back' }).click();
  await expect(wizard.getByRole('textbox', { name: 'Title' })).toHaveValue('Lessons online');
  await page.keyboard.press('Escape');
  const guard = page.getByRole('alertdialog', { name: 'Are you sure you want to close?' });
  await expect(guard.getByText('You have unsaved changes. If you close now, all your progress will be lost.')).toBeVisible();
  await guard.getByRole('button', { name: 'Cancel' }).click();
  await expect(guard).toHaveCount(0);
  await expect(wizard.getByRole('textbox', { name: 'Title' })).toHaveValue('Lessons online');
  await page.keyboard.press('Escape');
  await guard.getByRole('button', { name: 'Close anyway' }).click();
  await expect(wizard).toHaveCount(0);
  expect(await sequence()).toEqual(['Thumbnail']);
});

test('an EPUB with a WebP cover uploads its bytes and fails at the thumbnail', async ({ page }) => {
  await openLibrary(page, TESSA);
  const wizard = await toThumbnails(page, ENGLISH, 'PDF / EPUB', { file: await fileOf('webp.epub', 'application/epub+zip', coverEpub('webp')) });
  await expect(wizard.getByRole('img', { name: 'Source' })).toHaveAttribute('src', /^data:image\/webp;base64,/);
  await finish(wizard, 'webp', { expectTicked: [ENGLISH] });
  await expect(page.getByRole('alertdialog', { name: 'Upload Failed' })).toBeVisible();
  expect(await sequence()).toEqual(['Bookbytes']);
});

test('choosing another file clears what came after; an EPUB without a cover cannot give one', async ({ page }) => {
  await openLibrary(page, TESSA);
  const wizard = await toThumbnails(page, ENGLISH, 'PDF / EPUB', { file: await fileOf('bare.epub', 'application/epub+zip', coverEpub()) });
  await expect(wizard.getByText('Failed to generate thumbnail')).toBeVisible();
  await wizard.getByRole('tab', { name: 'Create' }).click();
  await next(wizard);
  await wizard.getByRole('textbox', { name: 'Title' }).fill('Edited');
  await wizard.getByRole('button', { name: 'Back' }).click();
  await next(wizard);
  await expect(wizard.getByRole('textbox', { name: 'Title' })).toHaveValue('Edited');
  for (let i = 0; i < 2; i++) await wizard.getByRole('button', { name: 'Back' }).click();
  await wizard.getByRole('button', { name: 'Remove bare.epub' }).click();
  await wizard.locator('input[type=file]').setInputFiles(await fileOf('two-pages.pdf', 'application/pdf', twoPagePdf()));
  await next(wizard);
  // The first page drawn is the thumbnail; before then Next asks for one.
  await expect(wizard.getByRole('region', { name: 'Pages' }).getByRole('img', { name: 'Page 1' })).toBeVisible();
  await next(wizard);
  await expect(wizard.getByRole('textbox', { name: 'Title' })).toHaveValue('two-pages');
  await wizard.getByRole('textbox', { name: 'Title' }).fill('');
  await expect(wizard.getByRole('button', { name: 'Next', exact: true })).toBeDisabled();
});

/** An item of Tessa's own, made through the API in the given clouds. */
async function ownItem(request: APIRequestContext, title: string, clouds: string[]) {
  const answer = await request.post(`${own.urls.api}${ITEM}`, {
    headers: { Authorization: `Bearer ${await servers.tokenFor(TESSA)}` },
    data: { title, type: 'Media', cloudIds: clouds.map((name) => demoId(`cloud:${name}`)), downloadURI: 'https://example.org/worksheet', options: { printable: false, comments: true } },
  });
  return ((await answer.json()) as { result: { id: string } }).result.id;
}
const sheetOf = (page: Page) => page.getByRole('dialog', { name: 'Content settings' });
const lastItemPut = async () => (await servers.requests({ service: 'api', path: ITEM, method: 'PUT' })).at(-1)!;

test('the settings sheet from a My Content tile: renamed and shared into a cloud', async ({ page, request }) => {
  const id = await ownItem(request, 'Worksheet', []);
  await openLibrary(page, TESSA);
  const myContent = card(page, 'My Content');
  await expect(myContent.getByTestId('gear-badge')).toBeVisible();
  await myContent.getByRole('button', { name: 'Worksheet', exact: true }).click();
  const sheet = sheetOf(page);
  await expect(sheet.getByText('In no clouds')).toBeVisible();
  await expect(sheet.getByText('Only you can see it, in My Content. Choose clouds to share it.')).toBeVisible();
  await expect(sheet.getByRole('switch')).toHaveCount(0);
  await sheet.getByRole('textbox', { name: 'Title' }).fill('Worksheet one');
  await sheet.getByRole('checkbox', { name: ENGLISH }).click();
  await expect(sheet.getByText('In 1 cloud')).toBeVisible();
  await sheet.getByRole('button', { name: 'Save changes' }).click();
  await expect(sheet).toHaveCount(0);
  const put = await lastItemPut();
  expect(put.query.bookId).toBe(id);
  expect(JSON.parse(put.body!)).toMatchObject({ id, title: 'Worksheet one', cloudAction: 'replace', cloudIds: [demoId('cloud:Year 9 English')], options: { disableComments: false, printable: false } });
  await expect(card(page, ENGLISH).getByRole('button', { name: 'Worksheet one', exact: true })).toBeVisible();
});

test('the settings sheet from a gear: a cloud fewer is sent as "replace" and takes it out of that cloud', async ({ page, request }) => {
  const id = await ownItem(request, 'Quiz sheet', [ENGLISH, SCIENCE]);
  await openLibrary(page, TESSA);
  await card(page, SCIENCE).getByRole('button', { name: 'Settings of Quiz sheet' }).click();
  const sheet = sheetOf(page);
  await expect(sheet.getByText('In 2 clouds')).toBeVisible();
  await expect(sheet.getByText('Everyone in these clouds can open it. It stays in My Content too.')).toBeVisible();
  await sheet.getByRole('checkbox', { name: SCIENCE }).click();
  await sheet.getByRole('button', { name: 'Save changes' }).click();
  await expect(sheet).toHaveCount(0);
  expect(JSON.parse((await lastItemPut()).body!)).toMatchObject({ id, cloudAction: 'replace', cloudIds: [demoId('cloud:Year 9 English')] });
  await expect(card(page, SCIENCE).getByRole('button', { name: 'Quiz sheet', exact: true })).toHaveCount(0);
  await expect(card(page, ENGLISH).getByRole('button', { name: 'Quiz sheet', exact: true })).toBeVisible();
});

test('Delete asks first, a refused delete says so in the sheet, a delete takes it away', async ({ page, request }) => {
  await ownItem(request, 'Quiz sheet', [SCIENCE]);
  await openLibrary(page, TESSA);
  await card(page, SCIENCE).getByRole('button', { name: 'Settings of Quiz sheet' }).click();
  const sheet = sheetOf(page);
  await expect(sheet.getByRole('textbox', { name: 'Title' })).toHaveValue('Quiz sheet');
  await servers.script({ service: 'api', method: 'PUT', path: '/api/lmf/v14/update/book/deleted', status: 500, body: { result: null, error: 'down' }, times: 1 });
  await sheet.getByRole('button', { name: 'Delete' }).click();
  const question = page.getByRole('alertdialog', { name: 'Delete “Quiz sheet”?' });
  await expect(question.getByText('It’s removed from My Content and from every cloud it’s in.')).toBeVisible();
  await page.keyboard.press('Escape');
  await expect(question).toHaveCount(0);
  await expect(sheet).toBeVisible();
  await sheet.getByRole('button', { name: 'Delete' }).click();
  await question.getByRole('button', { name: 'Delete' }).click();
  await expect(sheet.getByText('Failed to delete book. Please try again.')).toBeVisible();

  await sheet.getByRole('button', { name: 'Delete' }).click();
  await question.getByRole('button', { name: 'Delete' }).click();
  await expect(sheet).toHaveCount(0);
  await expect(page.getByRole('button', { name: 'Quiz sheet', exact: true })).toHaveCount(0);
});

test('Open in the sheet takes an upload outside every cloud to the reader through My Content', async ({ page, request }) => {
  const id = await addOwnBook(request, servers, TESSA, 'reader-sample.pdf', 'Trip notes');
  await openLibrary(page, TESSA);
  await card(page, 'My Content').getByRole('button', { name: 'Trip notes', exact: true }).click();
  await page.getByRole('dialog', { name: 'Content settings' }).getByRole('button', { name: 'Open' }).click();
  await expect(page).toHaveURL(new RegExp(`/read/my-content/${id}$`));
  await expect(page.locator('[data-pagenumber="1"]')).toBeVisible();
});
