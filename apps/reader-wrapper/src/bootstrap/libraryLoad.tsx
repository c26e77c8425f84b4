// The signed-in frame hands the library host its refresh operation and refreshing state through here.
import type { LibraryLoad } from '@lumenleaf/state';
import { createContext, useContext } from 'react';

const LibraryLoadContext = createContext<LibraryLoad | undefined>(undefined);

export const LibraryLoadProvider = LibraryLoadContext.Provider;

export function useLibraryRefresh(): LibraryLoad {
  const load = useContext(LibraryLoadContext);
  if (!load) throw new Error('useLibraryRefresh must be used within the signed-in frame');
  return load;
}
