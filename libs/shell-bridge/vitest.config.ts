import { defineProject } from 'vitest/config';

export default defineProject({
  test: { name: 'shell-bridge', environment: 'jsdom' },
});
