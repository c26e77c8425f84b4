// The device and browser facts every user-activity record carries, worked out once per page load.
import { load, murmurX64Hash128 } from '@fingerprintjs/fingerprintjs';
import Bowser from 'bowser';

export interface AgentFacts {
  deviceId: string;
  deviceIdSource: string;
  osName: string;
  osVersion: string;
}

export const DEVICE_ID_SOURCE = 'fingerprintjs-components-murmur3-x64-128';

function textOf(value: unknown): string {
  return typeof value === 'string' ? value : JSON.stringify(value) ?? String(value);
}

async function deviceId(): Promise<string> {
  // The library's own usage report to its maker stays off.
  const agent = await load({ monitoring: false });
  const { components } = await agent.get();
  const values = Object.values(components).map((component) => 'value' in component ? textOf(component.value) : String(component.error));
  return murmurX64Hash128(values.join(','), 31);
}

let facts: Promise<AgentFacts> | undefined;

export function agentFacts(): Promise<AgentFacts> {
  facts ??= deviceId().then((id) => {
    const browser = Bowser.getParser(navigator.userAgent).getBrowser();
    return { deviceId: id, deviceIdSource: DEVICE_ID_SOURCE, osName: browser.name || 'Unknown', osVersion: browser.version || 'Unknown' };
  });
  facts.catch(() => {
    facts = undefined;
  });
  return facts;
}
