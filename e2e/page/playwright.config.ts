// Page flows in headless Chromium against the local servers, which the global setup starts on free
// ports together with the built page. Tests live in page/tests and import from harness/fixtures.
import { defineConfig } from '@playwright/test';
import { availableParallelism } from 'node:os';
import { findChromium, quietChromiumArgs } from './harness/chromium';

export default defineConfig({
  testDir: './tests',
  outputDir: '../test-results/page',
  fullyParallel: true,
  workers: Math.max(1, Math.min(6, Math.floor(availableParallelism() / 2))),
  forbidOnly: !!process.env.CI,
  retries: 0,
  timeout: 30_000,
  // A page drawn on a busy machine (the suite runs beside other work) can take a few seconds.
  expect: { timeout: 10_000 },
  reporter: process.env.CI ? [['list']] : [['list'], ['html', { open: 'never', outputFolder: '../playwright-report/page' }]],
  globalSetup: './harness/globalSetup.ts',
  use: {
    baseURL: process.env.LMF_URL_PAGE,
    trace: 'retain-on-failure',
    screenshot: 'only-on-failure',
    launchOptions: { executablePath: findChromium(), args: quietChromiumArgs },
  },
  projects: [{ name: 'chromium', use: { browserName: 'chromium' } }],
});
