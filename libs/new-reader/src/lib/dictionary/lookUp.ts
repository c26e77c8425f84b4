// One lookup: the dictionary's plain-text answer read as it streams, each decoded piece handed on as it
// comes. A road that hands over the whole body at once (the shell's proxy road) gives it as one piece.
import { nativeFetch } from '@lumenleaf/fetch-wrapper';
import { apiUrl } from '@lumenleaf/state';
import { dictionaryPath } from './dictionaryQuery';

export interface LookUpHandlers {
  /** The answer is there: loading ends. */
  onAnswer(): void;
  onText(piece: string): void;
}

/** Resolves with the whole text at the end of the stream; rejects on any failure. */
export async function lookUp(query: string, token: string | null | undefined, handlers: LookUpHandlers, signal: AbortSignal): Promise<string> {
  const response = await nativeFetch(apiUrl(dictionaryPath(query)), {
    method: 'GET',
    headers: { Authorization: `Bearer ${token ?? ''}`, Accept: 'text/plain' },
    signal,
  });
  if (!response.ok) throw new Error(`The dictionary answered ${response.status}`);
  handlers.onAnswer();
  const decoder = new TextDecoder('utf-8');
  let whole = '';
  const take = (piece: string) => {
    if (!piece) return;
    whole += piece;
    handlers.onText(piece);
  };
  const reader = response.body?.getReader();
  if (!reader) {
    take(decoder.decode(await response.arrayBuffer()));
    return whole;
  }
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    take(decoder.decode(value, { stream: true }));
  }
  take(decoder.decode());
  return whole;
}
