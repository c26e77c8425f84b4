#!/usr/bin/env node
// Figures of the annotation stage in the real program under Xvfb (after `make build`), on the developer
// page /dev/annotations with 300 items on the page:
//   - a zoom change (the page's Zoom buttons, 1 ↔ 2) to every frame in its new place and painted:
//     median and p95 over the changes, with the stage display-only (as the reader's pages show it) and
//     editable;
//   - frame times while one item is dragged by real pointer input across the page: p95 and the worst.
// The servers take free ports, so it runs beside other work; give it a quiet machine for the figures.
//   node bench/reader/annotationStage.mjs [--zooms 20] [--drags 5]
import { parseArgs } from 'node:util';
import { Origin } from 'selenium-webdriver';
import { By } from 'selenium-webdriver';
import { PAGE_ORIGIN, startShell } from '../../e2e/shell/harness.mjs';
import { until } from '../../e2e/shell/until.mjs';
import { median, percentile } from '../figures.mjs';

const { values } = parseArgs({ options: { zooms: { type: 'string', default: '20' }, drags: { type: 'string', default: '5' } } });
const ITEMS = 300;
// The page draws twelve items of its own.
const MORE = ITEMS - 12;

const shell = await startShell();
try {
  const inPage = shell.valueInPage;
  await shell.driver.get(`${PAGE_ORIGIN}/dev/annotations?items=${MORE}`);
  await until('the stage drawn', () => inPage((count) => document.querySelectorAll('[data-annotation-id]').length === count, ITEMS), 60_000);

  // From the press of a Zoom button to the last frame in its new place and the page painted after it.
  const zoomTo = (zoom) =>
    inPage(async (zoom) => {
      const last = [...document.querySelectorAll('[data-annotation-id^="bench-"]')].at(-1);
      const before = last.getBoundingClientRect().width;
      const start = performance.now();
      [...document.querySelectorAll('button')].find((button) => button.textContent === `Zoom ${zoom}`).click();
      while (last.getBoundingClientRect().width === before) await new Promise((wait) => requestAnimationFrame(wait));
      await new Promise((wait) => requestAnimationFrame(() => requestAnimationFrame(wait)));
      return performance.now() - start;
    }, zoom);
  const zoomRuns = async () => {
    const times = [];
    for (let i = 0; i < Number(values.zooms); i++) times.push(await zoomTo(i % 2 ? 1 : 2));
    if (Number(values.zooms) % 2) await zoomTo(1);
    return times;
  };
  const setEditable = (on) =>
    inPage((on) => {
      const box = document.querySelector('input[type="checkbox"]');
      if (box.checked !== on) box.click();
    }, on);
  await setEditable(false);
  const shownZooms = await zoomRuns();
  await setEditable(true);
  const zooms = await zoomRuns();

  // Frame intervals while the area highlight is dragged 300 px and back by the pointer, in 60 steps.
  const startFrames = () =>
    inPage(() => {
      window.__benchFrames = [];
      let last = performance.now();
      const tick = (now) => {
        window.__benchFrames.push(now - last);
        last = now;
        if (window.__benchFrames.length < 100_000 && !window.__benchStop) requestAnimationFrame(tick);
      };
      window.__benchStop = false;
      requestAnimationFrame(tick);
    });
  const stopFrames = () => inPage(() => ((window.__benchStop = true), window.__benchFrames.slice(1)));
  const frames = [];
  for (let i = 0; i < Number(values.drags); i++) {
    const item = await shell.driver.findElement(By.css('[data-annotation-id="area"]'));
    await startFrames();
    const actions = shell.driver.actions({ async: true }).move({ origin: item, x: -60, y: 0 }).press();
    for (let step = 1; step <= 30; step++) actions.move({ origin: Origin.POINTER, x: 10, y: 0, duration: 16 });
    for (let step = 1; step <= 30; step++) actions.move({ origin: Origin.POINTER, x: -10, y: 0, duration: 16 });
    await actions.release().perform();
    frames.push(...(await stopFrames()));
  }
  const moved = await inPage(() => document.querySelector('[data-testid="changes"]').textContent.split('\n').filter(Boolean).length);

  const fixed = (ms) => ms.toFixed(1);
  console.log(`${ITEMS} items shown, zoom change to every frame placed and painted: median ${fixed(median(shownZooms))} ms, p95 ${fixed(percentile(shownZooms, 95))} ms over ${shownZooms.length} changes; aim ≤ 200 ms`);
  console.log(`${ITEMS} items editable, the same: median ${fixed(median(zooms))} ms, p95 ${fixed(percentile(zooms, 95))} ms over ${zooms.length} changes; aim ≤ 200 ms`);
  console.log(`${ITEMS} items, frame times while dragging one: p95 ${fixed(percentile(frames, 95))} ms, worst ${fixed(Math.max(...frames))} ms over ${frames.length} frames (${moved} moves reported); aim p95 ≤ 16 ms`);
  console.log(`load average while measuring: ${(await import('node:os')).loadavg().map((n) => n.toFixed(1)).join(', ')}`);
} finally {
  await shell.stop();
}
