// A Vitest setup file: the page's fetch becomes a switch to the scripted network of the running test,
// in place before the transport takes its copy of fetch at load.
import { afterEach } from 'vitest';
import type { ScriptedFetch } from './scriptedFetch';

let current: ScriptedFetch | undefined;

globalThis.fetch = ((input: string | URL | Request, init?: RequestInit) => {
  if (!current) return Promise.reject(new Error('No scripted network in this test'));
  return current.fetch(input, init);
}) as typeof fetch;

afterEach(() => {
  current = undefined;
});

/** Sends the page's requests to `network` until the test ends. */
export function routeFetchTo(network: ScriptedFetch): ScriptedFetch {
  current = network;
  return network;
}
