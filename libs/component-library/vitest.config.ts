import { defineProject } from 'vitest/config';

export default defineProject({
  test: {
    name: 'component-library',
    environment: 'jsdom',
    setupFiles: ['./src/test/setup.ts'],
    include: ['src/**/*.test.{ts,tsx}'],
  },
});
