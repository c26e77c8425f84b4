import { cleanup } from '@testing-library/react';
import { afterEach } from 'vitest';

// Portal roots outlive the modals and toasts that made them; each test starts from an empty body, after
// React has let go of what it drew.
afterEach(() => {
  cleanup();
  document.body.innerHTML = '';
  document.body.className = '';
  document.body.removeAttribute('style');
});
