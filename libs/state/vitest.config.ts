import { defineProject } from 'vitest/config';

export default defineProject({
  test: {
    name: 'state',
    environment: 'jsdom',
    setupFiles: ['../../tooling/vitest.dom-setup.ts', '../api-client/src/testing/networkSetup.ts'],
  },
});
