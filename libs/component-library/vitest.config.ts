import { defineProject } from 'vitest/config';

export default defineProject({
  test: {
    name: 'component-library',
    environment: 'jsdom',
    setupFiles: ['../../tooling/vitest.dom-setup.ts', '../../tooling/vitest.primitives-setup.ts', './src/test/setup.ts'],
  },
});
