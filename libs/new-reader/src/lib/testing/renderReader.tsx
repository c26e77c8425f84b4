// Renders reader pieces inside the test store and a router, as the application mounts them.
import * as React from 'react';
import { render } from '@testing-library/react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { Provider } from 'react-redux';
import { MemoryRouter } from 'react-router-dom';
import type { AppStore } from '@lumenleaf/state';
import { makeReaderStore, type ReaderStoreOptions } from './testStore';

export function renderInReader(ui: React.ReactElement, { store, path = '/read/c1/b1', ...options }: { store?: AppStore; path?: string } & ReaderStoreOptions = {}) {
  const used = store ?? makeReaderStore(options);
  // The app's query cache, as the reader's bell and language services share it.
  const queries = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const wrapper = ({ children }: { children: React.ReactNode }) => (
    <Provider store={used}>
      <QueryClientProvider client={queries}>
        <MemoryRouter initialEntries={[path]}>{children}</MemoryRouter>
      </QueryClientProvider>
    </Provider>
  );
  return { ...render(ui, { wrapper }), store: used };
}
