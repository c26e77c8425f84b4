// Documents of an attempt open at their signed address outside the window: only web addresses, since
// the address comes from the service's record and anything else (a script, a local file) must not run.
import { openUrl } from '@lumenleaf/common';

export function isWebAddress(address: string | undefined): address is string {
  if (!address) return false;
  try {
    const { protocol } = new URL(address);
    return protocol === 'http:' || protocol === 'https:';
  } catch {
    return false;
  }
}

/** Opens a document's address; false when there is none that may be opened. */
export function openDocument(address: string | undefined): boolean {
  if (!isWebAddress(address)) return false;
  void openUrl(address).catch((error: unknown) => console.error('Could not open the document', error));
  return true;
}
