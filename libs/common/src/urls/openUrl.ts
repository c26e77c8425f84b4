import { invoke, isNativeShell } from '@lumenleaf/shell-bridge';

// Only addresses a browser, a mail program or a dialler handles go to the system opener: anything else
// (file:, javascript:, a custom scheme of another program) could start a program or open a local file.
const OPENABLE_SCHEMES = new Set(['http:', 'https:', 'mailto:', 'tel:']);

/** Opens an address in the system's default application; rejects with the opener's text when it refuses. */
export async function openUrl(address: string): Promise<void> {
  let url: URL;
  try {
    url = new URL(address);
  } catch {
    throw new Error('Not an address that can be opened');
  }
  if (!OPENABLE_SCHEMES.has(url.protocol)) throw new Error(`Addresses of the kind ${url.protocol} are not opened`);
  if (isNativeShell()) {
    await invoke('plugin:opener|open_url', { url: address });
    return;
  }
  window.open(address, '_blank', 'noopener,noreferrer');
}
