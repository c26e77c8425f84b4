import { defineProject } from 'vitest/config';

export default defineProject({
  test: {
    name: 'assessment-components',
    environment: 'jsdom',
    setupFiles: ['../../tooling/vitest.dom-setup.ts'],
  },
});
