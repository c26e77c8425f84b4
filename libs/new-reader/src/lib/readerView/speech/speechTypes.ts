// The records of speech: the service's voices and synthesised sentences, and the voices offered.

export interface CloudVoice {
  id: string;
  name: string;
  /** A BCP 47 tag. */
  lang: string;
  gender?: string;
}

export interface SpeechMark {
  type: 'word' | 'sentence';
  timeMs: number;
  /** UTF-16 offsets in the text sent. */
  start: number;
  end: number;
}

export interface Synthesized {
  /** Signed, valid for 60 minutes. */
  audioUrl: string;
  contentType: string;
  voiceId: string;
  marks: SpeechMark[];
}

/** What speech needs of a device voice (the platform's `SpeechSynthesisVoice`). */
export interface DeviceVoice {
  voiceURI: string;
  name: string;
  lang: string;
  localService: boolean;
  default: boolean;
}

export type ReadAloudVoice =
  | { id: string; source: 'cloud'; name: string; lang: string; cloudId: string; gender?: string }
  | { id: string; source: 'device'; name: string; lang: string; voice: DeviceVoice };

export interface Span {
  start: number;
  end: number;
}

/** Why speech stopped or moved to a device voice: "unavailable:" + a trouble, or a platform's error name. */
export type SpeechError = string;

export interface SpeechHandle {
  cancel(): void;
}
