import { defineProject } from 'vitest/config';

export default defineProject({
  test: {
    name: 'api-client',
    environment: 'jsdom',
    setupFiles: ['../../tooling/vitest.dom-setup.ts', './src/testing/networkSetup.ts'],
  },
});
