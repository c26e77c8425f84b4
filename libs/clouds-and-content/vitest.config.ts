import { defineProject } from 'vitest/config';

export default defineProject({
  test: {
    name: 'clouds-and-content',
    environment: 'jsdom',
    setupFiles: ['../../tooling/vitest.dom-setup.ts', '../../tooling/vitest.primitives-setup.ts', '../api-client/src/testing/networkSetup.ts'],
  },
});
