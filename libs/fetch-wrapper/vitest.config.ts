import { defineProject } from 'vitest/config';

// The transport needs no document, and Node's fetch, Blob, FormData and base64 behave as the web
// view's do; the setup gives it the window object it finds the shell bridge on.
export default defineProject({
  test: {
    name: 'fetch-wrapper',
    environment: 'node',
    setupFiles: ['./src/testSupport/windowSetup.ts'],
  },
});
