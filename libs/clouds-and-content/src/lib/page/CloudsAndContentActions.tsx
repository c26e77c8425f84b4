// The operations the library page gives all of its components.
import type { Book, Cloud, CloudUpdate, HomeSettings, NewCloud } from '@lumenleaf/state';
import { createContext, useContext } from 'react';
import type { CloudsPageState } from '../rules/cloudsPage';

export interface CloudsAndContentActions {
  tileClick(book: Book, cloud: Cloud): void;
  logout(): void;
  updateSettings(change: Partial<HomeSettings>): void;
  updateCloudsPage(change: Partial<CloudsPageState>): void;
  createCloud(fields: NewCloud): Promise<Cloud>;
  /** Rejects with "Failed to update the cloud" when the store's action is refused. */
  updateCloud(update: CloudUpdate): Promise<CloudUpdate>;
  deleteCloud(id: string): Promise<void>;
  removeBookFromCloud(removal: { cloudId: string; book: Book }): Promise<void>;
  refresh(): Promise<void>;
  notify(name: string, description: string): void;
}

export const CloudsAndContentActionsContext = createContext<CloudsAndContentActions | undefined>(undefined);

export function useCloudsAndContentActions(): CloudsAndContentActions {
  const actions = useContext(CloudsAndContentActionsContext);
  if (!actions) throw new Error('Tried to use clouds and content actions without a provider');
  return actions;
}
