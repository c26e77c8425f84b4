import { defineProject } from 'vitest/config';

export default defineProject({
  test: {
    name: 'notifications',
    environment: 'jsdom',
    setupFiles: ['../../tooling/vitest.dom-setup.ts', '../../tooling/vitest.primitives-setup.ts'],
  },
});
