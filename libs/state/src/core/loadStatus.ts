// The load state of a library slice. Once loaded, a slice stays "loaded" through later loads and failed
// reloads, so a refresh never hides what is on screen.
export type LoadStatus = 'idle' | 'loading' | 'loaded' | 'failed';

export function loadStarted(status: LoadStatus | undefined): LoadStatus {
  return status === 'loaded' ? 'loaded' : 'loading';
}

export function loadFailed(status: LoadStatus | undefined): LoadStatus {
  return status === 'loaded' ? 'loaded' : 'failed';
}
