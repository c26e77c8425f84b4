// The device's own voices through the platform's speech synthesis. One utterance speaks at a time: a
// new one cancels the one before, whose late events are then ignored. Pausing is the caller's (cancel
// and remember the word), as the platform's own pause is unreliable.
import type { DeviceVoice, SpeechHandle } from './speechTypes';

/** Without a word event this long after the start, the voice gives none. */
export const NO_WORDS_MS = 600;

export interface DeviceSpeakOptions {
  voice?: DeviceVoice;
  rate?: number;
  lang?: string;
  onWord?(charIndex: number, length?: number): void;
  onNoWords?(): void;
  onEnd?(): void;
  onError?(error: string): void;
}

declare global {
  interface Window {
    /** The utterance speaking, kept so the platform does not drop it and its events mid-sentence. */
    __lmfUtterance?: SpeechSynthesisUtterance;
  }
}

let cancelCurrent: (() => void) | undefined;

const synthesis = (): SpeechSynthesis | undefined => (typeof window !== 'undefined' && 'speechSynthesis' in window ? window.speechSynthesis : undefined);

function platformVoice(voice: DeviceVoice): SpeechSynthesisVoice | undefined {
  return synthesis()
    ?.getVoices()
    .find((candidate) => candidate.voiceURI === voice.voiceURI && candidate.name === voice.name);
}

export const deviceSpeech = {
  get available(): boolean {
    return !!synthesis() && typeof SpeechSynthesisUtterance !== 'undefined';
  },

  voices(): DeviceVoice[] {
    return (synthesis()?.getVoices() ?? []).map((voice) => ({
      voiceURI: voice.voiceURI,
      name: voice.name,
      lang: voice.lang,
      localService: voice.localService,
      default: voice.default,
    }));
  },

  /** The list arrives late on some platforms. */
  onVoicesChanged(listener: () => void): () => void {
    const platform = synthesis();
    if (!platform) return () => {};
    platform.addEventListener('voiceschanged', listener);
    return () => platform.removeEventListener('voiceschanged', listener);
  },

  speak(text: string, options: DeviceSpeakOptions): SpeechHandle {
    const platform = synthesis();
    if (!platform || typeof SpeechSynthesisUtterance === 'undefined') {
      queueMicrotask(() => options.onError?.('unsupported'));
      return { cancel() {} };
    }
    cancelCurrent?.();
    platform.cancel();
    let cancelled = false;
    let sawWord = false;
    const utterance = new SpeechSynthesisUtterance(text);
    const voice = options.voice && platformVoice(options.voice);
    if (voice) utterance.voice = voice;
    utterance.lang = options.voice?.lang ?? options.lang ?? '';
    utterance.rate = options.rate ?? 1;
    const noWords = setTimeout(() => {
      if (!cancelled && !sawWord) options.onNoWords?.();
    }, NO_WORDS_MS);
    const finish = () => {
      clearTimeout(noWords);
      if (window.__lmfUtterance === utterance) window.__lmfUtterance = undefined;
    };
    utterance.onboundary = (event) => {
      if (cancelled || event.name === 'sentence') return;
      sawWord = true;
      options.onWord?.(event.charIndex, event.charLength || undefined);
    };
    utterance.onend = () => {
      finish();
      if (!cancelled) options.onEnd?.();
    };
    utterance.onerror = (event) => {
      finish();
      if (!cancelled) options.onError?.(event.error);
    };
    const cancel = () => {
      if (cancelled) return;
      cancelled = true;
      finish();
    };
    cancelCurrent = cancel;
    window.__lmfUtterance = utterance;
    platform.speak(utterance);
    return {
      cancel() {
        if (cancelled) return;
        cancel();
        platform.cancel();
      },
    };
  },

  stop(): void {
    cancelCurrent?.();
    synthesis()?.cancel();
  },
};
