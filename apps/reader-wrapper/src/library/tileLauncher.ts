// What a tap on a library tile does: most items open in the reader; interactive logins (after the API
// says their session can start), non-book links and media open in the system browser.
import { lmfLogger, openUrl, trackEvent } from '@lumenleaf/common';
import { apiRequest, apiUrl, type Book, type Cloud } from '@lumenleaf/state';

export interface LaunchRoads {
  navigate(path: string): void;
  openUrl(address: string): Promise<void>;
  /** The API's answer to the interactive-login check. */
  checkLaunch(bookId: string): Promise<Response>;
  accessToken(): string | null | undefined;
}

export function defaultLaunchRoads(navigate: (path: string) => void, accessToken: () => string | null | undefined): LaunchRoads {
  return {
    navigate,
    openUrl,
    checkLaunch: (bookId) => apiRequest('/api/lmf/v14/lti_launch_data', { token: accessToken(), query: [['bookId', bookId]] }),
    accessToken,
  };
}

async function launchInteractive(book: Book, roads: LaunchRoads): Promise<void> {
  const answer = await roads.checkLaunch(book.id);
  if (answer.status < 200 || answer.status > 299) throw new Error(`LTI pre-check failed: ${answer.status}`);
  const body = (await answer.json().catch(() => undefined)) as { result?: { html?: unknown } } | undefined;
  if (!body?.result?.html) throw new Error('LTI launch unavailable');
  await roads.openUrl(apiUrl('/api/lmf/v14/lti_launch', [['auth', roads.accessToken() ?? ''], ['bookId', book.id]]));
}

/** Opens the item the way its kind asks for. */
export async function launchTile(book: Book | undefined, cloud: Cloud | undefined, roads: LaunchRoads): Promise<void> {
  if (!book) return;
  if (book.intLoginData) {
    try {
      await launchInteractive(book, roads);
    } catch {
      // The check failing falls back to the item's own address, silently.
      if (book.downloadURI) await roads.openUrl(book.downloadURI).catch((error: unknown) => lmfLogger.error('Could not open the item:', error));
    }
    return;
  }
  const outside = book.downloadURI && (book.pdfURI === 'nonBook' || book.type === 'Media') ? book.downloadURI : undefined;
  if (outside) {
    await roads.openUrl(outside).catch((error: unknown) => lmfLogger.error('Could not open the item:', error));
    return;
  }
  if (cloud) roads.navigate(`/read/${cloud.id}/${book.id}`);
}

/** The usage event of a tap, with the facts at hand. */
export function trackTileClick(book: Book | undefined, cloud: Cloud | undefined): void {
  trackEvent('Webapp/TileClicked', {
    bookId: book?.id,
    isbn: book?.isbn,
    bookType: book?.type,
    bookTitle: book?.title,
    cloudName: cloud?.name,
    cloudId: cloud?.id,
  });
}
