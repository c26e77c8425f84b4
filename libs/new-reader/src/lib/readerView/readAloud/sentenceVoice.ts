// The voice of one sentence for read aloud and Listen: the chosen one, unless the sentence is clearly in
// another language, when that language's voices read it, of the same kind as the chosen one (a device
// voice stays a device voice; otherwise the first, online ones first), or the chosen one when it has none.
import { otherLanguage } from '../language/detectLang';
import { baseOf } from '../language/languageTags';
import type { CloudVoice, DeviceVoice, ReadAloudVoice } from '../speech/speechTypes';
import { allVoices, privateVoice, voicesFor } from '../speech/voices';

export interface SentenceVoiceInput {
  sentence: string;
  /** The language being read. */
  lang: string;
  chosen: ReadAloudVoice | undefined;
  device: readonly DeviceVoice[];
  cloudFailed: boolean;
  privately: boolean;
  /** Sentences in other languages switch voice. */
  mixed: boolean;
  /** Another language's online voices, fetched the first time they are needed. */
  cloudVoices(lang: string): Promise<CloudVoice[]>;
}

export async function sentenceVoice(input: SentenceVoiceInput): Promise<ReadAloudVoice | undefined> {
  const { sentence, lang, chosen, device, cloudFailed, privately, mixed } = input;
  if (!chosen || !mixed) return chosen;
  const other = otherLanguage(sentence, lang);
  if (!other || baseOf(other) === baseOf(lang)) return chosen;
  if (chosen.source === 'device') return voicesFor(device, other)[0] ?? chosen;
  const theirs = allVoices(cloudFailed ? [] : await input.cloudVoices(other), device, other);
  return (privately ? privateVoice(theirs, undefined, cloudFailed) : theirs[0]) ?? chosen;
}
