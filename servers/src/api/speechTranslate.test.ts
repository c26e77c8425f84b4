// The speech and translation stand-ins as the reader view meets them: bare JSON shapes, their limits,
// the signed audio address and private text that is kept by nothing.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startServers, type LocalServers } from '../start';

let servers: LocalServers;
let token: string;

beforeAll(async () => {
  servers = await startServers();
  const answer = await fetch(`${servers.urls.control}/control/tokens`, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify({ email: 'sam.lee@riverbend.example' }),
  });
  token = ((await answer.json()) as { result: { accessToken: string } }).result.accessToken;
});
afterAll(() => servers?.stop());

async function api(method: string, path: string, body?: unknown, auth = true) {
  const response = await fetch(`${servers.urls.api}${path}`, {
    method,
    headers: { ...(auth ? { Authorization: `Bearer ${token}` } : {}), ...(body === undefined ? {} : { 'Content-Type': 'application/json' }) },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  // eslint-disable-next-line @typescript-eslint/no-explicit-any -- the answers' shapes are what is tested
  return { status: response.status, body: (await response.json()) as any };
}

describe('speech voices', () => {
  it.each([
    ['en-gb', ['en-GB', 'en-GB', 'en-US']],
    ['en-us', ['en-US', 'en-GB', 'en-GB']],
    ['fr-fr', ['fr-FR']],
    ['de', ['de-DE']],
    ['ja', []],
  ])('%s lists its base language, its region first', async (lang, langs) => {
    const { status, body } = await api('GET', `/api/v14/speech/voices?lang=${encodeURIComponent(lang)}`);
    expect(status).toBe(200);
    expect(Array.isArray(body)).toBe(true);
    expect(body.map((voice: { lang: string }) => voice.lang)).toEqual(langs);
  });

  it('needs the bearer token', async () => {
    expect((await api('GET', '/api/v14/speech/voices?lang=en', undefined, false)).status).toBe(401);
  });
});

describe('speech synthesis', () => {
  it('answers a Synthesized with word marks in UTF-16 offsets and a WAV at a signed address', async () => {
    const text = 'Café 😀 time, now.';
    const { status, body } = await api('POST', '/api/v14/speech/synthesize', { text, voiceId: 'en-GB-amelia' });
    expect(status).toBe(200);
    expect(body).toMatchObject({ contentType: 'audio/wav', voiceId: 'en-GB-amelia' });
    expect(body.result).toBeUndefined();
    const words = body.marks.filter((mark: { type: string }) => mark.type === 'word');
    expect(words.map((mark: { start: number; end: number }) => text.slice(mark.start, mark.end))).toEqual(['Café', 'time', 'now']);
    expect(words.map((mark: { timeMs: number }) => mark.timeMs)).toEqual([0, 300, 600]);
    expect(body.marks.find((mark: { type: string }) => mark.type === 'sentence')).toMatchObject({ start: 0, end: text.length });
    expect(body.audioUrl.startsWith(`${servers.urls.api}/`)).toBe(true);

    const audio = await fetch(body.audioUrl);
    expect(audio.status).toBe(200);
    expect(audio.headers.get('content-type')).toBe('audio/wav');
    const bytes = Buffer.from(await audio.arrayBuffer());
    expect(bytes.subarray(0, 4).toString('ascii')).toBe('RIFF');
    expect(bytes.readUInt32LE(24)).toBe(8000);
    // Kept text is served again, at the same recording.
    expect((await fetch(body.audioUrl)).status).toBe(200);
    const again = await api('POST', '/api/v14/speech/synthesize', { text, voiceId: 'en-GB-amelia' });
    expect(new URL(again.body.audioUrl).pathname).toBe(new URL(body.audioUrl).pathname);
  });

  it('refuses an altered or expired address', async () => {
    const { body } = await api('POST', '/api/v14/speech/synthesize', { text: 'Hello there.', voiceId: 'en-US-james' });
    const url = new URL(body.audioUrl);
    const altered = new URL(url);
    altered.searchParams.set('expires', String(Number(url.searchParams.get('expires')) + 60));
    expect((await fetch(altered)).status).toBe(403);
    const otherId = new URL(url);
    otherId.pathname = otherId.pathname.replace(/\/speech-audio\/[^/]+/, '/speech-audio/someone-else');
    expect((await fetch(otherId)).status).toBe(403);
    const expired = servers.urls.api + `/speech-audio/x/speech.wav?expires=1&signature=${url.searchParams.get('signature')}`;
    expect((await fetch(expired)).status).toBe(403);
  });

  it('keeps nothing of private text: a new recording each time, gone once fetched', async () => {
    const text = 'My own secret sentence.';
    const first = await api('POST', '/api/v14/speech/synthesize', { text, voiceId: 'en-GB-olivia', cache: false });
    const second = await api('POST', '/api/v14/speech/synthesize', { text, voiceId: 'en-GB-olivia', cache: false });
    expect(new URL(first.body.audioUrl).pathname).not.toBe(new URL(second.body.audioUrl).pathname);
    expect((await fetch(first.body.audioUrl)).status).toBe(200);
    expect((await fetch(first.body.audioUrl)).status).toBe(403);
  });

  it.each([
    [{ voiceId: 'en-GB-amelia' }, 'text is needed'],
    [{ text: 'x'.repeat(1501), voiceId: 'en-GB-amelia' }, 'longer than 1500'],
    [{ text: 'Hello.', voiceId: 'xx-nobody' }, 'Unknown voice'],
  ])('refuses %j with 400 and {error}', async (request, error) => {
    const { status, body } = await api('POST', '/api/v14/speech/synthesize', request);
    expect(status).toBe(400);
    expect(body.error).toContain(error);
    expect('result' in body).toBe(false);
  });
});

describe('translation', () => {
  it('lists its languages as a bare list', async () => {
    const { status, body } = await api('GET', '/api/v14/translate/languages');
    expect(status).toBe(200);
    expect(body).toContainEqual({ code: 'fr', name: 'French' });
  });

  it('translates each text in order, deterministically', async () => {
    const { status, body } = await api('POST', '/api/v14/translate', { texts: ['Hello there.', 'Le chat est noir.'], target: 'de' });
    expect(status).toBe(200);
    expect(body).toEqual({ results: [{ translated: '[de] Hello there.', source: 'en' }, { translated: '[de] Le chat est noir.', source: 'fr' }] });
  });

  it.each([
    [{ texts: Array.from({ length: 26 }, () => 'a'), target: 'fr' }, 'At most 25'],
    [{ texts: ['x'.repeat(5001)], target: 'fr' }, 'longer than 5000'],
    [{ texts: ['Hello.'] }, 'target is needed'],
  ])('refuses %# with 400 and {error}', async (request, error) => {
    const { status, body } = await api('POST', '/api/v14/translate', request);
    expect(status).toBe(400);
    expect(body.error).toContain(error);
  });
});
