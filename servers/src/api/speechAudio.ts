// The speech stand-in's recordings: a silent 8 kHz WAV with a fixed time per word, its word marks in
// UTF-16 offsets, and the store that hands each out under a signed address for an hour. Recordings made
// with `cache` on are kept by voice and text; private ones are kept by nothing and go once fetched.
import { randomUUID } from 'node:crypto';
import { ADDRESS_LIFETIME_SECONDS, FileAddresses } from './fileAddresses';

export const SAMPLE_RATE = 8000;
/** Every word takes this long, the sentence's end a pause of the same. */
export const WORD_MS = 300;

export interface SpeechMark {
  type: 'word' | 'sentence';
  timeMs: number;
  start: number;
  end: number;
}

const WORD = /[\p{L}\p{N}]+(?:['’-][\p{L}\p{N}]+)*/gu;

export function speechMarks(text: string): { marks: SpeechMark[]; durationMs: number } {
  const marks: SpeechMark[] = [{ type: 'sentence', timeMs: 0, start: 0, end: text.length }];
  let index = 0;
  for (const match of text.matchAll(WORD)) {
    marks.push({ type: 'word', timeMs: index * WORD_MS, start: match.index!, end: match.index! + match[0].length });
    index += 1;
  }
  return { marks, durationMs: (index + 1) * WORD_MS };
}

/** 8-bit mono PCM of silence (the value 128), `durationMs` long. */
export function silentWav(durationMs: number): Buffer {
  const samples = Math.round((SAMPLE_RATE * durationMs) / 1000);
  const wav = Buffer.alloc(44 + samples, 128);
  wav.write('RIFF', 0, 'ascii');
  wav.writeUInt32LE(36 + samples, 4);
  wav.write('WAVEfmt ', 8, 'ascii');
  wav.writeUInt32LE(16, 16);
  wav.writeUInt16LE(1, 20);
  wav.writeUInt16LE(1, 22);
  wav.writeUInt32LE(SAMPLE_RATE, 24);
  wav.writeUInt32LE(SAMPLE_RATE, 28);
  wav.writeUInt16LE(1, 32);
  wav.writeUInt16LE(8, 34);
  wav.write('data', 36, 'ascii');
  wav.writeUInt32LE(samples, 40);
  return wav;
}

interface Recording {
  wav: Buffer;
  marks: SpeechMark[];
  /** Milliseconds since the epoch. */
  expiresMs: number;
  once: boolean;
}

export class SpeechRecordings {
  private readonly byId = new Map<string, Recording>();
  private readonly byText = new Map<string, string>();
  readonly addresses: FileAddresses;

  constructor(origin: string) {
    this.addresses = new FileAddresses(origin, '/speech-audio');
  }

  /** A recording of `text` in `voiceId` and its signed address; with `keep` the same text is served again. */
  record(voiceId: string, text: string, keep: boolean, now = Date.now()): { url: string; marks: SpeechMark[] } {
    this.sweep(now);
    const key = `${voiceId}\n${text}`;
    let id = keep ? this.byText.get(key) : undefined;
    if (!id || !this.byId.has(id)) {
      id = randomUUID();
      const { marks, durationMs } = speechMarks(text);
      this.byId.set(id, { wav: silentWav(durationMs), marks, expiresMs: now + ADDRESS_LIFETIME_SECONDS * 1000, once: !keep });
      if (keep) this.byText.set(key, id);
    }
    return { url: this.addresses.sign(id, 'speech.wav', now).url, marks: this.byId.get(id)!.marks };
  }

  /** The audio at a signed address, or undefined when the address is altered, expired or used up. */
  take(id: string, expires: unknown, signature: unknown, now = Date.now()): Buffer | undefined {
    if (!this.addresses.verify(id, expires, signature, now)) return undefined;
    const recording = this.byId.get(id);
    if (!recording || recording.expiresMs <= now) return undefined;
    if (recording.once) this.byId.delete(id);
    return recording.wav;
  }

  /** How many recordings are held, for tests. */
  get size(): number {
    return this.byId.size;
  }

  private sweep(now: number): void {
    for (const [id, recording] of this.byId) if (recording.expiresMs <= now) this.byId.delete(id);
    for (const [key, id] of this.byText) if (!this.byId.has(id)) this.byText.delete(key);
  }
}
