// The speech service: online voices per language and sentences synthesised with their word marks.
// Answers are bare JSON (a list, a `Synthesized`), refusals {error} with their status, as the real
// service sends them; the audio itself goes out at a signed address without the bearer token.
import type { Response, Router } from 'express';
import { jsonBody } from '../../http/body';
import type { ApiContext } from '../context';

export interface CloudVoice {
  id: string;
  name: string;
  lang: string;
  gender?: 'female' | 'male';
}

export const CLOUD_VOICES: readonly CloudVoice[] = [
  { id: 'en-GB-amelia', name: 'Amelia', lang: 'en-GB', gender: 'female' },
  { id: 'en-GB-olivia', name: 'Olivia', lang: 'en-GB', gender: 'female' },
  { id: 'en-US-james', name: 'James', lang: 'en-US', gender: 'male' },
  { id: 'fr-FR-chloe', name: 'Chloé', lang: 'fr-FR', gender: 'female' },
  { id: 'de-DE-lukas', name: 'Lukas', lang: 'de-DE', gender: 'male' },
];

/** The longest text the service synthesises. */
export const MAX_SPEECH_TEXT = 1500;

/** The voices of the tag's base language, those of its region first. */
export function voicesFor(tag: string): CloudVoice[] {
  const lower = tag.trim().toLowerCase().replace(/_/g, '-');
  const base = lower.split('-')[0];
  if (!base) return [];
  const same = CLOUD_VOICES.filter((voice) => voice.lang.toLowerCase().split('-')[0] === base);
  return [...same.filter((voice) => voice.lang.toLowerCase() === lower), ...same.filter((voice) => voice.lang.toLowerCase() !== lower)];
}

const refuse = (res: Response, status: number, error: string) => res.status(status).json({ error });

export function registerSpeech(router: Router, context: ApiContext): void {
  router.get('/api/v14/speech/voices', (req, res) => {
    res.json(voicesFor(typeof req.query.lang === 'string' ? req.query.lang : ''));
  });

  router.post('/api/v14/speech/synthesize', (req, res) => {
    const body = jsonBody<{ text?: unknown; voiceId?: unknown; cache?: unknown }>(req) ?? {};
    const { text, voiceId } = body;
    if (typeof text !== 'string' || !text.trim()) return refuse(res, 400, 'text is needed');
    if (text.length > MAX_SPEECH_TEXT) return refuse(res, 400, `text is longer than ${MAX_SPEECH_TEXT} characters`);
    if (typeof voiceId !== 'string' || !CLOUD_VOICES.some((voice) => voice.id === voiceId)) return refuse(res, 400, 'Unknown voice');
    const { url, marks } = context.speech.record(voiceId, text, body.cache !== false);
    res.json({ audioUrl: url, contentType: 'audio/wav', voiceId, marks });
  });
}

/** The recordings at their signed addresses, ahead of the token check. */
export function registerSpeechAudio(router: Router, context: ApiContext): void {
  router.get('/speech-audio/:id/:name', (req, res) => {
    const wav = context.speech.take(req.params.id, req.query.expires, req.query.signature);
    if (!wav) return res.status(403).type('text/plain').send('This address is not valid or has expired');
    res.setHeader('Content-Type', 'audio/wav');
    res.setHeader('Cache-Control', 'no-store');
    res.setHeader('X-Content-Type-Options', 'nosniff');
    res.send(wav);
  });
}
