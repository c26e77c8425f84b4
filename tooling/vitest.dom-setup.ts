// Setup for workspaces whose tests run in jsdom: the DOM matchers, and a clean document after each test
// (Testing Library only cleans up by itself when test globals are on, and ours are off).
import '@testing-library/jest-dom/vitest';
import { cleanup } from '@testing-library/react';
import { afterEach } from 'vitest';

afterEach(() => {
  cleanup();
});
