import { defineProject } from 'vitest/config';

export default defineProject({
  test: {
    name: 'new-reader',
    environment: 'jsdom',
    setupFiles: ['../../tooling/vitest.dom-setup.ts', '../api-client/src/testing/networkSetup.ts', './src/lib/testing/matchMediaSetup.ts'],
  },
});
