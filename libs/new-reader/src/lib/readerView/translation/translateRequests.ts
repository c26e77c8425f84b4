// The translation service's two requests: the languages offered and up to 25 texts translated.
import { callService, ServiceError } from '../serviceTrouble';

export interface Language {
  code: string;
  name: string;
}

export interface Translation {
  translated: string;
  /** The detected source language. */
  source: string;
}

/** The most texts one request takes. */
export const BATCH_TEXTS = 25;

export async function fetchLanguages(token: string | null | undefined, signal?: AbortSignal): Promise<Language[]> {
  const answer = await callService('/api/v14/translate/languages', token, { signal });
  if (!Array.isArray(answer)) return [];
  return answer.filter((language): language is Language => !!language && typeof language.code === 'string' && typeof language.name === 'string');
}

/** One batch; an answer with fewer results than texts is a failure. */
export async function translateBatch(texts: readonly string[], target: string, privately: boolean, token: string | null | undefined): Promise<Translation[]> {
  const answer = (await callService('/api/v14/translate', token, {
    method: 'POST',
    body: privately ? { texts, target, cache: false } : { texts, target },
  })) as { results?: unknown } | null;
  const results = Array.isArray(answer?.results) ? (answer.results as Array<Partial<Translation> | null>) : [];
  if (results.length < texts.length || !results.every((result) => typeof result?.translated === 'string')) throw new ServiceError('failed');
  return results.map((result) => ({ translated: result!.translated!, source: typeof result!.source === 'string' ? result!.source : 'und' }));
}
