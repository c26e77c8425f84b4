// The voices offered for a language: the speech service's, thinned to one per region and gender, and the
// device's, best first; which one reads; and which may read the reader's own text.
import { isNativeShell } from '@lumenleaf/common';
import { baseOf } from '../language/languageTags';
import type { CloudVoice, DeviceVoice, ReadAloudVoice } from './speechTypes';

const tagOf = (lang: string) => lang.toLowerCase().replace(/_/g, '-');
const regionOf = (lang: string) => tagOf(lang).split('-').slice(1).join('-');

/**
 * A stored voice id; one without a kind (older settings) is a device voice's. The kind is read from the
 * prefix rather than any ":", as device voices' own ids are often addresses with colons in them.
 */
export const voiceIdOf = (stored: string): string => (!stored || /^(?:cloud|device):/.test(stored) ? stored : `device:${stored}`);

export const cloudVoiceOf = (voice: CloudVoice): ReadAloudVoice => ({
  id: `cloud:${voice.id}`,
  source: 'cloud',
  name: voice.name,
  lang: voice.lang,
  cloudId: voice.id,
  ...(voice.gender ? { gender: voice.gender } : {}),
});

export const deviceVoiceOf = (voice: DeviceVoice): ReadAloudVoice => ({ id: `device:${voice.voiceURI}`, source: 'device', name: voice.name, lang: voice.lang, voice });

/**
 * Whether a device voice speaks on the device. WebKitGTK's voices say they do not, though they do;
 * inside the shell every device voice counts as one that does.
 */
export const speaksOnDevice = (voice: DeviceVoice, inShell: boolean = isNativeShell()): boolean => voice.localService || inShell;

function score(voice: DeviceVoice, tag: string): number {
  let points = 0;
  if (tagOf(voice.lang) === tag) points += 4;
  if (/natural|neural|enhanced|premium/i.test(voice.name)) points += 2;
  if (voice.default) points += 1;
  if (voice.name.startsWith('Google ') && !voice.localService) points -= 8;
  return points;
}

/** The device's voices of the language's base, best first; equal scores keep the device's order. */
export function voicesFor(device: readonly DeviceVoice[], lang: string): ReadAloudVoice[] {
  const tag = tagOf(lang);
  const base = baseOf(lang);
  return device
    .filter((voice) => baseOf(voice.lang) === base)
    .map((voice, index) => ({ voice, index, points: score(voice, tag) }))
    .sort((a, b) => b.points - a.points || a.index - b.index)
    .map(({ voice }) => deviceVoiceOf(voice));
}

/** The service's voices of the language's base, its own region first, then the first of each region and gender. */
export function cloudVoicesFor(cloud: readonly CloudVoice[], lang: string): ReadAloudVoice[] {
  const base = baseOf(lang);
  const region = regionOf(lang);
  const same = cloud.filter((voice) => baseOf(voice.lang) === base);
  const ordered = [...same.filter((voice) => regionOf(voice.lang) === region), ...same.filter((voice) => regionOf(voice.lang) !== region)];
  const seen = new Set<string>();
  return ordered
    .filter((voice) => {
      const key = `${regionOf(voice.lang)}\n${voice.gender ?? ''}`;
      if (seen.has(key)) return false;
      seen.add(key);
      return true;
    })
    .map(cloudVoiceOf);
}

/** Online voices first, then the device's. */
export const allVoices = (cloud: readonly CloudVoice[], device: readonly DeviceVoice[], lang: string): ReadAloudVoice[] => [
  ...cloudVoicesFor(cloud, lang),
  ...voicesFor(device, lang),
];

/** The saved voice when offered, else the first. */
export function pickVoice(voices: readonly ReadAloudVoice[], saved: string): ReadAloudVoice | undefined {
  const id = voiceIdOf(saved);
  return voices.find((voice) => voice.id === id) ?? voices[0];
}

export const bestDeviceVoice = (voices: readonly ReadAloudVoice[]): ReadAloudVoice | undefined => voices.find((voice) => voice.source === 'device');

/**
 * The voice for text the reader wrote: the chosen one when online (the service keeps nothing of it) or
 * on the device; else the first on the device; else, while the online voices work, the first online;
 * else none, rather than a browser's own online voice.
 */
export function privateVoice(
  voices: readonly ReadAloudVoice[],
  chosen: ReadAloudVoice | undefined,
  cloudFailed: boolean,
  inShell: boolean = isNativeShell(),
): ReadAloudVoice | undefined {
  const onDevice = (voice: ReadAloudVoice) => voice.source === 'device' && speaksOnDevice(voice.voice, inShell);
  if (chosen && ((chosen.source === 'cloud' && !cloudFailed) || onDevice(chosen))) return chosen;
  return voices.find(onDevice) ?? (cloudFailed ? undefined : voices.find((voice) => voice.source === 'cloud'));
}
