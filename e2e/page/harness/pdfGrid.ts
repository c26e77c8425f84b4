// What the PDF reader's tests read off its page grid.
import type { Page } from '@playwright/test';

/** The page whose cell holds the middle of the view. */
export function centredPage(page: Page): Promise<number | undefined> {
  return page.evaluate(() => {
    const middle = window.innerWidth / 2;
    for (const cell of document.querySelectorAll<HTMLElement>('[data-pagenumber]')) {
      const box = cell.getBoundingClientRect();
      if (box.left <= middle && box.right >= middle) return Number(cell.dataset.pagenumber);
    }
    return undefined;
  });
}

/**
 * The colours drawn at points of a page, each point given as a share of the page's width and height
 * from its top-left corner: read off a screenshot of the drawn page, which the browser decodes.
 */
export async function colorsOnPage(page: Page, n: number, points: ReadonlyArray<{ x: number; y: number }>): Promise<number[][]> {
  // The engine marks a page loaded when its drawing starts; the cell says when it has ended, which for a
  // picture the engine decodes itself can be a while later.
  await page.locator(`[data-pagenumber="${n}"] [data-drawn="true"]`).waitFor({ timeout: 20_000 });
  const drawn = page.locator(`[data-pagenumber="${n}"] .page[data-loaded="true"]`);
  const shot = (await drawn.screenshot()).toString('base64');
  return page.evaluate(
    async ([png, shares]) => {
      const picture = await createImageBitmap(await (await fetch(`data:image/png;base64,${png}`)).blob());
      const canvas = new OffscreenCanvas(picture.width, picture.height);
      const context = canvas.getContext('2d')!;
      context.drawImage(picture, 0, 0);
      return shares.map(({ x, y }) => Array.from(context.getImageData(Math.floor(x * picture.width), Math.floor(y * picture.height), 1, 1).data.slice(0, 3)));
    },
    [shot, points] as const,
  );
}
