// One Vitest run over every workspace. A workspace takes part by holding its own vitest.config.ts
// (see the README's "Adding a library"); nothing needs to be listed here.
import { defineConfig } from 'vitest/config';

export default defineConfig({
  test: {
    projects: ['{libs,apps}/*/vitest.config.ts', '{servers,e2e}/vitest.config.ts'],
  },
});
