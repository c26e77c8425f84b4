// Renders reader pieces inside the test store and a router, as the application mounts them.
import * as React from 'react';
import { render } from '@testing-library/react';
import { Provider } from 'react-redux';
import { MemoryRouter } from 'react-router-dom';
import type { AppStore } from '@lumenleaf/state';
import { makeReaderStore, type ReaderStoreOptions } from './testStore';

export function renderInReader(ui: React.ReactElement, { store, path = '/read/c1/b1', ...options }: { store?: AppStore; path?: string } & ReaderStoreOptions = {}) {
  const used = store ?? makeReaderStore(options);
  const wrapper = ({ children }: { children: React.ReactNode }) => (
    <Provider store={used}>
      <MemoryRouter initialEntries={[path]}>{children}</MemoryRouter>
    </Provider>
  );
  return { ...render(ui, { wrapper }), store: used };
}
