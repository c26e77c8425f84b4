// For tests: a fresh page load inside the stand-in shell, its HTTP bridge on a scripted network and
// the accounts server (the online probe's target) answering unless told otherwise.
import { freshTransport, type Transport } from './freshTransport';
import { installOfflineShell, type OfflineShell } from './offlineShell';
import { scriptedNetwork, type ScriptedNetwork } from './scriptedNetwork';

export const ACCOUNTS = 'http://accounts.test';
export const PROBE = `${ACCOUNTS}/.well-known/openid-configuration`;

/** Where the test file's mock of the HTTP bridge finds the network of the current test. */
export interface NetworkHolder {
  current: ScriptedNetwork | undefined;
}

export async function startInShell(
  holder: NetworkHolder,
  { accountsServer = true }: { accountsServer?: boolean } = {},
): Promise<{ shell: OfflineShell; t: Transport; net: ScriptedNetwork }> {
  const net = (holder.current = scriptedNetwork());
  if (accountsServer) net.on(PROBE, new Response(null, { status: 200 }));
  const shell = installOfflineShell();
  const t = await freshTransport();
  t.setOidcAuthorityUrl(ACCOUNTS);
  return { shell, t, net };
}
