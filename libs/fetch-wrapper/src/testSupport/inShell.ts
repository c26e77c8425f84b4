// For tests: a fresh page load inside the shell double, its HTTP bridge on a scripted network and the
// accounts server (the online probe's target) answering unless told otherwise.
import { freshTransport, type Transport } from './freshTransport';
import { installOfflineShell, type OfflineShell } from './offlineShell';
import { scriptedNetwork, type ScriptedNetwork } from './scriptedNetwork';

export const ACCOUNTS = 'http://accounts.test';
export const PROBE = `${ACCOUNTS}/.well-known/openid-configuration`;

export async function startInShell({ accountsServer = true }: { accountsServer?: boolean } = {}): Promise<{
  shell: OfflineShell;
  t: Transport;
  net: ScriptedNetwork;
}> {
  const net = scriptedNetwork();
  if (accountsServer) net.on(PROBE, new Response(null, { status: 200 }));
  const shell = installOfflineShell({ send: net.fetch });
  const t = await freshTransport();
  t.setOidcAuthorityUrl(ACCOUNTS);
  return { shell, t, net };
}
