// Renders reader pieces inside the test store and a router, as the application mounts them.
import * as React from 'react';
import { render } from '@testing-library/react';
import { Provider } from 'react-redux';
import { MemoryRouter } from 'react-router-dom';
import { makeTestStore, type TestStore, type TestStoreOptions } from './testStore';

export function renderInReader(ui: React.ReactElement, { store, path = '/read/c1/b1', ...options }: { store?: TestStore; path?: string } & TestStoreOptions = {}) {
  const used = store ?? makeTestStore(options);
  const wrapper = ({ children }: { children: React.ReactNode }) => (
    <Provider store={used}>
      <MemoryRouter initialEntries={[path]}>{children}</MemoryRouter>
    </Provider>
  );
  return { ...render(ui, { wrapper }), store: used };
}
