// The real shell with books already in its file cache, as the program keeps a downloaded book, opened on
// the developer reader page: the reader benchmarks time the reader, not the download.
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { PAGE_ORIGIN, startShell } from '../../e2e/shell/harness.mjs';
import { until } from '../../e2e/shell/until.mjs';

/** The content service's address of one of its fixtures. */
export const fixtureAddress = (servers, file) => `${servers.urls.content}/fixtures/${file}`;

/** Starts a shell whose file cache holds each of the content service's fixtures `files`. */
export async function startShellWithCachedBooks(servers, files) {
  const shell = await startShell();
  try {
    const cache = join(shell.home, 'data', 'com.lumenleaf.nativeapp', 'lumenleaf');
    mkdirSync(cache, { recursive: true });
    for (const file of files) writeFileSync(join(cache, file), Buffer.from(await (await fetch(fixtureAddress(servers, file))).arrayBuffer()));
    return shell;
  } catch (error) {
    await shell.stop();
    throw error;
  }
}

/** Opens the developer reader on the PDF fixture `file` (`query` adds its other members) and waits for its first page's text. */
export async function openCachedPdf(shell, servers, file, query = '') {
  await shell.driver.get(`${PAGE_ORIGIN}/dev/reader?loader=1${query}&file=${encodeURIComponent(fixtureAddress(servers, file))}`);
  await until('the first page', () => shell.valueInPage(() => Boolean(document.querySelector('[data-pagenumber="1"] .textLayer span'))), 60_000);
}
