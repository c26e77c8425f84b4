// The annotation stage as a user meets it on the developer page /dev/annotations: items of every kind
// drawn at two zooms, picked up, dragged and resized with the mouse, a student refused on another's
// item, a note's HTML kept in its box; and the YouTube embed page that the clips play through.
import type { Page } from '@playwright/test';
import { expect, test } from '../harness/fixtures';

// The whole page at zoom 1 in view, so every corner can be reached.
test.use({ viewport: { width: 1280, height: 1150 } });

const frame = (page: Page, id: string) => page.locator(`[data-annotation-id="${id}"]`);
const changes = (page: Page) => page.getByTestId('changes');

async function open(page: Page, query = '') {
  await page.goto(`/dev/annotations${query}`);
  await expect(frame(page, 'area')).toBeVisible();
}

async function box(page: Page, id: string) {
  const found = await frame(page, id).boundingBox();
  if (!found) throw new Error(`no frame for ${id}`);
  return found;
}

async function dragBy(page: Page, from: { x: number; y: number }, path: { x: number; y: number }[]) {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  for (const step of path) await page.mouse.move(from.x + step.x, from.y + step.y, { steps: 5 });
  await page.mouse.up();
}

/** The last change reported for an item as numbers: x, y, width, height. */
async function lastChange(page: Page, id: string): Promise<number[] | undefined> {
  const lines = (await changes(page).textContent())!.split('\n').filter((line) => line.startsWith(`${id} `));
  return lines.at(-1)?.split(' ').slice(1).map(Number);
}

test('draws every kind of item on the page, scaled with the zoom', async ({ page }) => {
  await open(page);
  for (const id of ['dot', 'area', 'ellipse', 'text-box', 'note', 'note-icon', 'image', 'video', 'short', 'audio', 'clip-icon']) {
    await expect(frame(page, id)).toBeVisible();
  }
  await expect(frame(page, 'text-box')).toContainText('The rain in Spain');
  await expect(page.getByRole('img', { name: 'A blue box' })).toBeVisible();
  await expect(frame(page, 'video').locator('iframe[title="YouTube video"]')).toHaveAttribute('src', /\/embed\/youtube\.html\?v=dQw4w9WgXcQ$/);
  await expect(page.getByRole('button', { name: 'Play: Audio · files.example' })).toBeVisible();
  const atOne = await box(page, 'area');
  expect(atOne.width).toBeCloseTo(160 * (96 / 72), 0);

  await page.getByRole('button', { name: 'Zoom 2' }).click();
  await expect.poll(async () => (await box(page, 'area')).width).toBeCloseTo(2 * atOne.width, 0);
  const page2 = await page.getByTestId('dev-page').boundingBox();
  const area2 = await box(page, 'area');
  expect(area2.x - page2!.x).toBeCloseTo(120 * 2 * (96 / 72), 0);
  await expect(frame(page, 'text-box')).toContainText('The rain in Spain');
});

test('a pen dot is picked up anywhere in its 50 × 50 frame and dragged by it', async ({ page }) => {
  await open(page);
  const dot = await box(page, 'dot');
  expect(dot.width).toBeCloseTo(50 * (96 / 72), 0);
  // Near the frame's corner, well away from the dot itself.
  const grab = { x: dot.x + 5, y: dot.y + 5 };
  await dragBy(page, grab, [{ x: 100, y: 0 }]);
  await expect.poll(() => lastChange(page, 'dot')).toEqual([135, 60, 4, 4]);
  await expect(page.getByTestId('selected')).toHaveText('dot');
  await expect(frame(page, 'dot')).toHaveCSS('outline-style', 'dashed');

  const count = (await changes(page).textContent())!.split('\n').length;
  const moved = await box(page, 'dot');
  await dragBy(page, { x: moved.x + 5, y: moved.y + 5 }, [{ x: 60, y: 40 }, { x: 0, y: 0 }]);
  await page.waitForTimeout(100);
  expect((await changes(page).textContent())!.split('\n')).toHaveLength(count);
});

test('a video keeps 16:9, a Shorts link 9:16 and audio any shape when resized by a corner', async ({ page }) => {
  await open(page);
  for (const [id, ratio, by] of [
    ['video', 16 / 9, { x: 60, y: 10 }],
    ['short', 9 / 16, { x: 5, y: 60 }],
  ] as const) {
    const before = await box(page, id);
    await page.mouse.click(before.x + before.width / 2, before.y + 4);
    await expect(page.getByTestId('selected')).toHaveText(id);
    await dragBy(page, { x: before.x + before.width, y: before.y + before.height }, [by]);
    await expect.poll(() => lastChange(page, id)).toBeDefined();
    const [, , width, height] = (await lastChange(page, id))!;
    expect(width! / height!).toBeCloseTo(ratio, 1);
    expect(height).toBeGreaterThan(before.height / (96 / 72));
  }
  const audio = await box(page, 'audio');
  await page.mouse.click(audio.x + 4, audio.y + 4);
  await expect(page.getByTestId('selected')).toHaveText('audio');
  await dragBy(page, { x: audio.x + audio.width, y: audio.y + audio.height }, [{ x: 40, y: 60 }]);
  const [, , width, height] = (await lastChange(page, 'audio'))!;
  expect(width).toBeCloseTo(240 + 40 / (96 / 72), 0);
  expect(height).toBeCloseTo(54 + 60 / (96 / 72), 0);
});

test('a text box grows taller as it narrows and never goes under 100 units', async ({ page }) => {
  await open(page);
  const before = await box(page, 'text-box');
  await page.mouse.click(before.x + 10, before.y + 10);
  await expect(page.getByTestId('selected')).toHaveText('text-box');
  await dragBy(page, { x: before.x + before.width + 2, y: before.y + before.height / 2 }, [{ x: -120, y: 0 }]);
  const [, , width, height] = (await lastChange(page, 'text-box'))!;
  expect(width).toBeCloseTo((before.width - 120) / (96 / 72), 0);
  expect(height).toBeGreaterThan(40);

  const narrowed = await box(page, 'text-box');
  await dragBy(page, { x: narrowed.x + narrowed.width + 2, y: narrowed.y + narrowed.height / 2 }, [{ x: -400, y: 0 }]);
  const [, , least] = (await lastChange(page, 'text-box'))!;
  expect(least).toBeCloseTo(100, 0);
});

test('a student can move only their own items', async ({ page }) => {
  await open(page, '?role=Student');
  const theirs = await box(page, 'theirs');
  await dragBy(page, { x: theirs.x + 20, y: theirs.y + 20 }, [{ x: 80, y: 0 }]);
  await expect(page.getByTestId('selected')).toHaveText('');
  expect(await lastChange(page, 'theirs')).toBeUndefined();
  expect((await box(page, 'theirs')).x).toBeCloseTo(theirs.x, 0);

  const own = await box(page, 'area');
  await dragBy(page, { x: own.x + 20, y: own.y + 20 }, [{ x: 40, y: 0 }]);
  await expect.poll(() => lastChange(page, 'area')).toEqual([150, 40, 160, 40]);
});

test('a note that asks for the whole window stays in its box', async ({ page }) => {
  const html = '<div class="lmf-fixed lmf-inset-0 lmf-z-50 lmf-bg-red-500" style="position:fixed;margin-top:-500px">Cover</div><p>Text</p>';
  await open(page, `?html=${encodeURIComponent(html)}`);
  await page.getByRole('checkbox', { name: 'Editable' }).uncheck();
  const note = await box(page, 'note');
  const cover = await frame(page, 'note').getByText('Cover').boundingBox();
  // Fixed placement is held to the note's own box, and what its margin pushes out is not painted.
  expect(cover!.width).toBeLessThanOrEqual(note.width + 1);
  const shownAt = (x: number, y: number) =>
    page.evaluate(([px, py]) => document.elementFromPoint(px!, py!)?.closest('[data-testid="note-content"]')?.textContent ?? '', [x, y]);
  for (const [x, y] of [
    [2, 2],
    [note.x + 10, note.y - 20],
    [note.x - 20, note.y + 10],
    [note.x + note.width + 20, note.y + note.height + 20],
  ] as const) {
    expect(await shownAt(x, y)).not.toContain('Cover');
  }
  const linkTarget = await frame(page, 'note').getByRole('link', { name: 'a link' }).count();
  expect(linkTarget).toBe(0);
});

test('a note behind its button opens in a dialog', async ({ page }) => {
  await open(page);
  await page.getByRole('checkbox', { name: 'Editable' }).uncheck();
  await frame(page, 'note-icon').getByRole('button', { name: 'Note' }).click();
  await expect(page.getByRole('dialog')).toContainText('Behind a button');
});

test.describe('the YouTube embed page', () => {
  test.beforeEach(async ({ page }) => {
    // No outside network in the tests: the player's own host answers with a stand-in.
    await page.route('https://www.youtube-nocookie.com/**', (route) => route.fulfill({ contentType: 'text/html', body: '<p>player</p>' }));
  });

  test('frames the privacy-enhanced player once for a valid id', async ({ page }) => {
    await page.goto('/embed/youtube.html?v=dQw4w9WgXcQ');
    await expect(page).toHaveTitle('Video');
    const frames = page.locator('iframe');
    await expect(frames).toHaveCount(1);
    await expect(frames).toHaveAttribute('src', 'https://www.youtube-nocookie.com/embed/dQw4w9WgXcQ');
    await expect(frames).toHaveAttribute('allow', 'autoplay; fullscreen; picture-in-picture');
    expect(await page.locator('body > *').count()).toBe(1);
  });

  for (const query of ['?v=abc', '', '?v=dQw4w9WgXcQ%22%3E', '?v=dQw4w9WgXc!']) {
    test(`says the id is not one for "${query}"`, async ({ page }) => {
      await page.goto(`/embed/youtube.html${query}`);
      await expect(page.locator('body')).toHaveText('Invalid video id.');
      await expect(page.locator('iframe')).toHaveCount(0);
      await expect(page.locator('.invalid')).toHaveCSS('color', 'rgb(170, 170, 170)');
    });
  }
});
