// A teacher's Add resource on the developer reader page in the real shell, up to its "Upload and add":
// the steps the upload test and the upload benchmark take before they check or time the upload.
import { By } from 'selenium-webdriver';
import { PAGE_ORIGIN } from './harness.mjs';
import { until } from './until.mjs';

/** The user id in a sign-in's access token. */
export function userOfToken(accessToken) {
  const claims = JSON.parse(Buffer.from(accessToken.split('.')[1], 'base64url').toString('utf8'));
  return claims.userId ?? claims.sub;
}

/**
 * Opens the PDF at `file` as the book `bookId` for the teacher whose `accessToken` it is, with drawing
 * and media, then Add resource's Upload tab, picks the file at `upload` and ticks the dialog's box.
 * Answers the dialog; `drawnWithinMs`: how long page 1 may take to draw.
 */
export async function pickUpload(shell, { accessToken, bookId, file, upload, drawnWithinMs = 30_000 }) {
  const query = new URLSearchParams({ modules: 'Drawing,Media', role: 'Teacher', version: '3', token: accessToken, user: userOfToken(accessToken), bookId, file });
  await shell.driver.get(`${PAGE_ORIGIN}/dev/reader?${query}`);
  await until('page 1 drawn', async () => (await shell.inPage(() => Boolean(document.querySelector('[data-pagenumber="1"] [data-drawn="true"]')))).value, drawnWithinMs);
  await shell.inPage(() => window.__LMF_READER_STORE__.dispatch({ type: 'annotations/updateCurrentlyDrawing', payload: 1 }));
  await until('Add resource', async () => (await shell.inPage(() => Boolean(document.querySelector('[aria-label="Add resource"]')))).value);
  await shell.driver.findElement(By.css('[aria-label="Add resource"]')).click();
  const dialog = await until('the dialog', () => shell.driver.findElement(By.css('[role="dialog"]')).catch(() => null));
  await dialog.findElement(By.xpath('.//*[@role="tab"][normalize-space()="Upload"]')).click();
  await until('the file input', () => dialog.findElement(By.css('input[type=file]')).catch(() => null));
  await dialog.findElement(By.css('input[type=file]')).sendKeys(upload);
  await dialog.findElement(By.css('[role="checkbox"]')).click();
  return dialog;
}

/** Presses the dialog's "Upload and add". */
export const uploadAndAdd = (dialog) => dialog.findElement(By.xpath('.//button[normalize-space()="Upload and add"]')).click();
