// The shell's side of the update prompt: the two commands and the progress event.
import { invoke, listen, type Unlisten } from '@lumenleaf/shell-bridge';
import type { UpdateInfo, UpdateProgress } from './updateRules';

export interface UpdaterShell {
  check(token: string | null): Promise<UpdateInfo>;
  /** Resolves once the installer runs; the program ends right after. */
  downloadAndInstall(token: string | null): Promise<void>;
  onProgress(handler: (progress: UpdateProgress) => void): Promise<Unlisten>;
}

export const nativeUpdaterShell: UpdaterShell = {
  check: (token) => invoke<UpdateInfo>('updater_check', { token }),
  downloadAndInstall: async (token) => {
    await invoke('updater_download_and_install', { token });
  },
  onProgress: (handler) => listen<UpdateProgress>('update-progress', (event) => handler(event.payload)),
};
