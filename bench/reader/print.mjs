#!/usr/bin/env node
// Printing in the real shell under Xvfb (after `make build`): 100 pages of the 1,000-page PDF, read
// from the file cache by the developer reader page, drawn at 150 dpi into the print frame one after
// another: seconds per page, and the web process's resident memory before, at its peak while the pages
// are drawn and after the dialog has closed (the page images are let go then).
//   node bench/reader/print.mjs [--pages 100]
import { parseArgs } from 'node:util';
import { setTimeout as sleep } from 'node:timers/promises';
import { By } from 'selenium-webdriver';
import { startLocalServers } from '../../e2e/shell/servers.mjs';
import { until } from '../../e2e/shell/until.mjs';
import { childNamed, memoryOf } from '../figures.mjs';
import { openCachedPdf, startShellWithCachedBooks } from './cachedBooks.mjs';

const { values } = parseArgs({ options: { pages: { type: 'string', default: '100' } } });
const FILE = 'thousand-pages.pdf';
const mb = (bytes) => Math.round(bytes / 1e6);

const servers = await startLocalServers();
let shell;
try {
  shell = await startShellWithCachedBooks(servers, [FILE]);
  await openCachedPdf(shell, servers, FILE, '&printable=1');
  await sleep(1500);
  const web = childNamed(shell.shellPid(), 'WebKitWebProcess');
  const before = memoryOf(web).rss;

  await shell.inPage(() => window.__LMF_READER_STORE__.dispatch({ type: 'reader/updateReaderData', payload: { printMode: true } }));
  const field = await until('the print dialog', async () => (await shell.driver.findElements(By.css('#lmf-print-pages')))[0]);
  await field.sendKeys(`1-${values.pages}`);
  let peak = before;
  let sampling = true;
  const sampler = (async () => {
    while (sampling) {
      peak = Math.max(peak, memoryOf(web).rss);
      await sleep(100);
    }
  })();
  const started = Date.now();
  await (await shell.driver.findElement(By.xpath('//button[normalize-space(.)="Select"]'))).click();
  await until('the rendering finished', async () => (await shell.inPage(() => document.body.textContent.includes('Finished Rendering!'))).value, 600_000, 100);
  const seconds = (Date.now() - started) / 1000;
  sampling = false;
  await sampler;
  await (await shell.driver.findElement(By.xpath('//button[normalize-space(.)="Close" and not(@aria-label)][last()]'))).click();
  await sleep(3000);
  const after = memoryOf(web).rss;
  console.log(`${values.pages} pages drawn for printing in ${seconds.toFixed(1)} s: ${(seconds / Number(values.pages)).toFixed(3)} s a page`);
  console.log(`web process memory: ${mb(before)} MB before, ${mb(peak)} MB at the peak while drawing, ${mb(after)} MB after closing`);
} finally {
  await shell?.stop();
  await servers.stop();
}
