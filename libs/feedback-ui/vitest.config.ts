import { defineProject } from 'vitest/config';

export default defineProject({
  test: { name: 'feedback-ui', environment: 'jsdom', setupFiles: ['../../tooling/vitest.dom-setup.ts'] },
});
