import { defineProject } from 'vitest/config';

export default defineProject({
  test: { name: 'servers', environment: 'node' },
});
