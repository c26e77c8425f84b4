// Starts the local servers on free ports and the built page beside them, once for the whole run, and
// hands their addresses to the tests as LMF_URL_<SERVICE> (e.g. LMF_URL_PAGE, LMF_URL_CONTROL).
import { startServers } from '@lumenleaf/servers';
import { existsSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

/** The built page, which the servers serve to the tests. */
export const pageDir = join(dirname(fileURLToPath(import.meta.url)), '../../../apps/reader-wrapper/dist');

export default async function globalSetup(): Promise<() => Promise<void>> {
  if (!existsSync(join(pageDir, 'index.html'))) {
    throw new Error(`The page is not built (${pageDir}): run \`npm run build\` (make test does) first`);
  }
  const servers = await startServers({ pageDir });
  for (const [name, url] of Object.entries(servers.urls)) process.env[`LMF_URL_${name.toUpperCase()}`] = url;
  // The long test book takes a moment to make; made once here, no test waits for it.
  await fetch(`${servers.urls.content}/fixtures/thousand-pages.pdf`).then((answer) => answer.arrayBuffer());
  return () => servers.stop();
}
