// The speech service's two requests: the online voices of a language and one synthesised sentence.
import { callService, ServiceError } from '../serviceTrouble';
import type { CloudVoice, Synthesized } from './speechTypes';

export async function fetchCloudVoices(lang: string, token: string | null | undefined, signal?: AbortSignal): Promise<CloudVoice[]> {
  const answer = await callService(`/api/v14/speech/voices?lang=${encodeURIComponent(lang.toLowerCase())}`, token, { signal });
  if (!Array.isArray(answer)) return [];
  return answer.filter((voice): voice is CloudVoice => !!voice && typeof voice.id === 'string' && typeof voice.name === 'string' && typeof voice.lang === 'string');
}

/** `privately`: text the reader wrote, which the service is told not to keep. */
export async function synthesize(text: string, voiceId: string, privately: boolean, token: string | null | undefined): Promise<Synthesized> {
  const answer = (await callService('/api/v14/speech/synthesize', token, {
    method: 'POST',
    body: privately ? { text, voiceId, cache: false } : { text, voiceId },
  })) as Partial<Synthesized> | null;
  if (!answer || typeof answer.audioUrl !== 'string' || !Array.isArray(answer.marks)) {
    throw new ServiceError('failed');
  }
  return { audioUrl: answer.audioUrl, contentType: answer.contentType ?? '', voiceId: answer.voiceId ?? voiceId, marks: answer.marks };
}
