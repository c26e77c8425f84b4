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
