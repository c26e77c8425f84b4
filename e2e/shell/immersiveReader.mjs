// Reader view opened as a user opens it in the real shell's 800 × 600 window, too narrow to pin the
// reader's bars: once the book shows, a tap on it brings the bars out (again while they have not come),
// and "Immersive Reader" is pressed once the bar takes the click.
import { By, until as driverUntil } from 'selenium-webdriver';
import { until } from './until.mjs';

const IMMERSIVE_READER = By.css('button[aria-label="Immersive Reader"]');

async function inPage(shell, body) {
  const answer = await shell.inPage(body);
  if (!answer.ok) throw new Error(answer.error);
  return answer.value;
}

/** Waits for the book on the reader page, then taps it until its bars, with "Immersive Reader", are out. */
export async function showReaderBars(shell) {
  await until('the book shown', () =>
    inPage(shell, () => !!document.querySelector('[data-pagenumber] .textLayer span') || !!document.querySelector('#clickaway-listener iframe')?.contentDocument?.body?.textContent?.trim()),
  );
  await until('the reader bars', async () => {
    if ((await shell.driver.findElements(IMMERSIVE_READER)).length > 0) return true;
    if (!(await inPage(shell, () => !!document.querySelector('[data-reader-bar="top"]')))) await shell.driver.findElement(By.css('#clickaway-listener')).click();
    return false;
  }, 30_000, 1_000);
}

export async function openImmersiveReader(shell) {
  await showReaderBars(shell);
  await until('Immersive Reader pressed', async () => {
    const [button] = await shell.driver.findElements(IMMERSIVE_READER);
    if (button) return button.click().then(() => true, () => false);
    await showReaderBars(shell);
    return false;
  }, 30_000, 1_000);
  await shell.driver.wait(driverUntil.elementLocated(By.css('[data-testid="reader-view-book-text"] [data-block]')), 20_000);
}
