// The request options of nativeFetch: the page's standard ones plus the transport's own.

export interface DownloadStart {
  id: string;
  url: string;
  filename: string;
}

export interface FetchOptions extends Omit<RequestInit, 'body'> {
  /** A text, form data, or any value to be sent as JSON. */
  body?: BodyInit | object | null;
  /** False sends the request through the page's standard fetch unchanged. Default: true inside the shell. */
  useNative?: boolean;
  /** Download percentage on the file-cache road. */
  onProgress?: (percent: number) => void;
  /** Called when the file-cache road starts a native download. */
  onDownloadStart?: (download: DownloadStart) => void;
}

export type GetAllFetchOptions = FetchOptions;
