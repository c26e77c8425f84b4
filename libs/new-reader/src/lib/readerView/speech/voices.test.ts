import { describe, expect, it } from 'vitest';
import type { CloudVoice, DeviceVoice } from './speechTypes';
import { cloudVoicesFor, deviceVoiceOf, pickVoice, privateVoice, voiceIdOf, voicesFor } from './voices';

const device = (name: string, lang: string, extra: Partial<DeviceVoice> = {}): DeviceVoice => ({ voiceURI: name, name, lang, localService: true, default: false, ...extra });

describe('voicesFor', () => {
  it('ranks by tag, quality, default and online browser voices, keeping the device order on ties', () => {
    const list = [
      device('Google UK English Female', 'en-GB', { localService: false }),
      device('Plain US', 'en-US'),
      device('Plain GB', 'en_GB'),
      device('Neural US', 'en-US'),
      device('Default US', 'en-US', { default: true }),
      device('French', 'fr-FR'),
      device('Other US', 'en-US'),
    ];
    expect(voicesFor(list, 'en-GB').map((voice) => voice.name)).toEqual(['Plain GB', 'Neural US', 'Default US', 'Plain US', 'Other US', 'Google UK English Female']);
    expect(voicesFor(list, 'ja')).toEqual([]);
  });
});

describe('cloudVoicesFor', () => {
  const cloud: CloudVoice[] = [
    { id: 'A', name: 'A', lang: 'en-GB', gender: 'female' },
    { id: 'B', name: 'B', lang: 'en-GB', gender: 'female' },
    { id: 'C', name: 'C', lang: 'en-US', gender: 'male' },
    { id: 'D', name: 'D', lang: 'en-US' },
    { id: 'F', name: 'F', lang: 'fr-FR', gender: 'female' },
  ];
  it.each([
    ['en-GB', ['cloud:A', 'cloud:C', 'cloud:D']],
    ['en-US', ['cloud:C', 'cloud:D', 'cloud:A']],
    ['fr', ['cloud:F']],
    ['de', []],
  ])('%s', (lang, ids) => {
    expect(cloudVoicesFor(cloud, lang).map((voice) => voice.id)).toEqual(ids);
  });
  it('gives A and C for en-GB A, B and en-US C', () => {
    expect(cloudVoicesFor(cloud.slice(0, 3), 'en-GB').map((voice) => voice.id)).toEqual(['cloud:A', 'cloud:C']);
  });
});

describe('pickVoice and ids', () => {
  const voices = [deviceVoiceOf(device('One', 'en')), deviceVoiceOf(device('Two', 'en'))];
  it.each([
    ['device:Two', 'Two'],
    ['Two', 'Two'],
    ['cloud:gone', 'One'],
    ['', 'One'],
  ])('%s gives %s', (saved, name) => {
    expect(pickVoice(voices, saved)?.name).toBe(name);
  });
  it('reads an id without a kind as a device voice', () => {
    expect(voiceIdOf('urn:x')).toBe('device:urn:x');
    expect(voiceIdOf('cloud:A')).toBe('cloud:A');
  });
});

describe('privateVoice', () => {
  const online = { id: 'cloud:A', source: 'cloud', name: 'A', lang: 'en-GB', cloudId: 'A' } as const;
  const browserOnline = deviceVoiceOf(device('Google US', 'en-US', { localService: false }));
  const local = deviceVoiceOf(device('Local', 'en-US'));
  it.each([
    ['the chosen online voice', [online, browserOnline, local], online, false, false, 'cloud:A'],
    ['a device voice on the device over a browser online one', [online, browserOnline, local], browserOnline, false, false, 'device:Local'],
    ['the first online voice without one on the device', [online, browserOnline], browserOnline, false, false, 'cloud:A'],
    ['none once the online voices failed', [online, browserOnline], online, true, false, undefined],
    ["in the shell, the shell's voices, which say they are not local", [browserOnline], undefined, true, true, 'device:Google US'],
  ] as const)('%s', (_name, voices, chosen, failed, inShell, expected) => {
    expect(privateVoice(voices, chosen, failed, inShell)?.id).toBe(expected);
  });
});
