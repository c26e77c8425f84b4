import { defineProject } from 'vitest/config';

export default defineProject({
  test: {
    name: 'common',
    environment: 'jsdom',
    setupFiles: ['../../tooling/vitest.dom-setup.ts'],
  },
});
