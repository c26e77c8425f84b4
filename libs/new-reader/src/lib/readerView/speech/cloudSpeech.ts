// The online voices' player, one per reader with its own audio element. A sentence is synthesised and
// its audio fetched through the transport (the address is signed, so no token goes with it) into the
// query cache, where read aloud and Listen share it; the audio plays from an object URL, so it takes
// the same roads as every request (an authenticating proxy included). One recording serves every
// speed, and a stretch of it plays between its word marks.
import type { QueryClient } from '@tanstack/react-query';
import { nativeFetch } from '@lumenleaf/fetch-wrapper';
import { ServiceError, troubleOf } from '../serviceTrouble';
import { playWindow, wordIndexAt, wordMarks } from './playWindow';
import { synthesize } from './speechRequests';
import type { SpeechHandle, Synthesized } from './speechTypes';

/** Without progress for this long, a fetch or a playback has failed. */
export const STALL_MS = 15_000;
const FRESH_MS = 50 * 60_000;
const PRIVATE_KEPT_MS = 60_000;
/** A start set before the audio's length was known is set again when it missed by more than this. */
const START_SLACK_S = 0.05;

export interface CloudSentence {
  synthesized: Synthesized;
  audio: Blob;
}

export const sentenceKey = (voiceId: string, text: string, privately: boolean) => ['readerView', 'speech', privately ? 'private' : 'book', voiceId, text] as const;

export interface CloudSpeakOptions {
  voiceId: string;
  rate?: number;
  /** Character offsets in the text: play from the first word starting at or after `from`, stop before the first starting at or after `to`. */
  from?: number;
  to?: number;
  privately?: boolean;
  onWord?(start: number, length: number): void;
  onEnd?(): void;
  onError?(error: string): void;
}

export interface CloudSpeech {
  available: boolean;
  unlock(): void;
  prefetch(text: string, voiceId: string, privately: boolean): void;
  speak(text: string, options: CloudSpeakOptions): SpeechHandle;
  /** Stops and lets the audio go (the reader closes). */
  dispose(): void;
}

/** 20 ms of 8 kHz silence, for the tap that allows later plays. */
function silentWav(): Blob {
  const samples = 160;
  const bytes = new Uint8Array(44 + samples).fill(128);
  const view = new DataView(bytes.buffer);
  const text = (at: number, value: string) => [...value].forEach((char, index) => view.setUint8(at + index, char.charCodeAt(0)));
  text(0, 'RIFF');
  view.setUint32(4, 36 + samples, true);
  text(8, 'WAVEfmt ');
  view.setUint32(16, 16, true);
  view.setUint16(20, 1, true);
  view.setUint16(22, 1, true);
  view.setUint32(24, 8000, true);
  view.setUint32(28, 8000, true);
  view.setUint16(32, 1, true);
  view.setUint16(34, 8, true);
  text(36, 'data');
  view.setUint32(40, samples, true);
  return new Blob([bytes], { type: 'audio/wav' });
}

async function fetchAudio(url: string, type: string): Promise<Blob> {
  let response: Response;
  try {
    response = await nativeFetch(url, { method: 'GET' });
  } catch {
    throw new ServiceError('offline');
  }
  if (!response.ok) throw new ServiceError('failed');
  const blob = await response.blob();
  return type && blob.type !== type ? new Blob([blob], { type }) : blob;
}

export function fetchSentence(client: QueryClient, token: () => string | null | undefined, text: string, voiceId: string, privately: boolean): Promise<CloudSentence> {
  return client.fetchQuery({
    queryKey: sentenceKey(voiceId, text, privately),
    queryFn: async () => {
      const synthesized = await synthesize(text, voiceId, privately, token());
      return { synthesized, audio: await fetchAudio(synthesized.audioUrl, synthesized.contentType) };
    },
    staleTime: FRESH_MS,
    gcTime: privately ? PRIVATE_KEPT_MS : FRESH_MS,
    retry: false,
    networkMode: 'always',
  });
}

export function createCloudSpeech(client: QueryClient, token: () => string | null | undefined, audio: HTMLAudioElement | undefined = makeAudio()): CloudSpeech {
  let run = 0;
  let objectUrl: string | undefined;
  let detach: () => void = () => {};

  const setSource = (blob: Blob) => {
    if (!audio) return;
    const next = URL.createObjectURL(blob);
    audio.src = next;
    if (objectUrl) URL.revokeObjectURL(objectUrl);
    objectUrl = next;
  };

  const stopRun = () => {
    run += 1;
    detach();
    detach = () => {};
    audio?.pause();
  };

  return {
    available: !!audio,

    unlock() {
      if (!audio || audio.getAttribute('src')) return;
      setSource(silentWav());
      startPlaying(audio).catch(() => {});
    },

    prefetch(text, voiceId, privately) {
      fetchSentence(client, token, text, voiceId, privately).catch(() => {});
    },

    speak(text, options) {
      stopRun();
      const mine = run;
      const current = () => mine === run;
      let stall: ReturnType<typeof setTimeout> | undefined;
      let frame: number | undefined;
      const listeners: Array<[string, EventListener]> = [];
      const cleanUp = () => {
        clearTimeout(stall);
        if (frame !== undefined) cancelAnimationFrame(frame);
        for (const [type, listener] of listeners) audio?.removeEventListener(type, listener);
      };
      detach = cleanUp;
      const fail = (error: string) => {
        if (!current()) return;
        stopRun();
        options.onError?.(error);
      };
      const end = () => {
        if (!current()) return;
        stopRun();
        options.onEnd?.();
      };
      const pushStall = () => {
        clearTimeout(stall);
        stall = setTimeout(() => fail('unavailable:failed'), STALL_MS);
      };
      pushStall();
      if (!audio) {
        queueMicrotask(() => fail('unavailable:failed'));
        return { cancel: stopRun };
      }

      fetchSentence(client, token, text, options.voiceId, !!options.privately).then(
        ({ synthesized, audio: blob }) => {
          if (!current()) return;
          const words = wordMarks(synthesized.marks);
          const window = playWindow(words, options.from ?? 0, options.to);
          const startS = window.startMs / 1000;
          const listen = (type: string, listener: EventListener) => {
            audio.addEventListener(type, listener);
            listeners.push([type, listener]);
          };
          listen('ended', end);
          listen('error', () => fail('unavailable:failed'));
          listen('loadedmetadata', () => {
            if (startS > 0 && Math.abs(audio.currentTime - startS) > START_SLACK_S) audio.currentTime = startS;
          });
          setSource(blob);
          audio.playbackRate = options.rate ?? 1;
          audio.defaultPlaybackRate = options.rate ?? 1;
          if (startS > 0) audio.currentTime = startS;
          let lastPosition = -1;
          let lastWord = -1;
          const tick = () => {
            if (!current()) return;
            const position = audio.currentTime * 1000;
            if (position !== lastPosition) {
              lastPosition = position;
              pushStall();
            }
            if (window.endMs !== undefined && position >= window.endMs) return end();
            const index = wordIndexAt(words, position);
            if (index >= 0 && index !== lastWord) {
              lastWord = index;
              const word = words[index]!;
              options.onWord?.(word.start, word.end - word.start);
            }
            frame = requestAnimationFrame(tick);
          };
          startPlaying(audio).then(
            () => {
              if (current()) frame = requestAnimationFrame(tick);
            },
            () => fail('unavailable:failed'),
          );
        },
        (error: unknown) => fail(`unavailable:${error instanceof ServiceError ? troubleOf(error) : 'failed'}`),
      );
      return { cancel: () => current() && stopRun() };
    },

    dispose() {
      stopRun();
      if (audio) {
        audio.removeAttribute('src');
        audio.load();
      }
      if (objectUrl) URL.revokeObjectURL(objectUrl);
      objectUrl = undefined;
    },
  };
}

/** Playing, as a promise even where the element's `play` gives none or throws. */
async function startPlaying(audio: HTMLAudioElement): Promise<void> {
  await audio.play();
}

function makeAudio(): HTMLAudioElement | undefined {
  if (typeof Audio === 'undefined') return undefined;
  const audio = new Audio();
  audio.preload = 'auto';
  return audio;
}
