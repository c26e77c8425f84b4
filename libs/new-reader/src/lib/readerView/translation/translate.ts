// Translating texts: each cut into pieces of whole sentences the service takes, the distinct pieces of
// all texts sent in batches of 25, the pieces' translations joined again. A book's translations are
// kept until the page is reloaded; the reader's own text is never kept.
import { sentences } from '../speech/sentences';
import { BATCH_TEXTS, type Translation } from './translateRequests';

/** The longest piece sent (the service takes 5000). */
export const MAX_PIECE = 4500;

export type SendBatch = (texts: string[]) => Promise<Translation[]>;

const normalise = (text: string) => text.trim().replace(/\s+/g, ' ');

/** A text as the pieces it is sent in: itself when short enough, else whole sentences gathered up to MAX_PIECE. */
export function pieces(text: string): string[] {
  if (text.length <= MAX_PIECE) return [text.trim()].filter(Boolean);
  const gathered: string[] = [];
  let current = '';
  for (const span of sentences(text)) {
    const sentence = text.slice(span.start, span.end);
    if (current && current.length + sentence.length > MAX_PIECE) {
      gathered.push(current);
      current = '';
    }
    current += sentence;
  }
  if (current) gathered.push(current);
  return gathered.map((piece) => piece.trim()).filter(Boolean);
}

const bookStore = new Map<string, Translation>();

/** Forgets the kept translations (tests). */
export const forgetTranslations = () => bookStore.clear();

export async function translate(texts: readonly string[], target: string, send: SendBatch, privately = false): Promise<Translation[]> {
  const store = privately ? new Map<string, Translation>() : bookStore;
  const keyOf = (text: string) => `${target}\n${normalise(text)}`;
  const wanted = [...new Set(texts)].filter((text) => !store.has(keyOf(text)));
  const piecesOf = new Map(wanted.map((text) => [text, pieces(text)]));
  const distinct = [...new Set([...piecesOf.values()].flat())];
  const done = new Map<string, Translation>();
  const batches: string[][] = [];
  for (let at = 0; at < distinct.length; at += BATCH_TEXTS) batches.push(distinct.slice(at, at + BATCH_TEXTS));
  const outcomes = await Promise.allSettled(
    batches.map(async (batch) => {
      const results = await send(batch);
      batch.forEach((piece, index) => done.set(piece, results[index]!));
    }),
  );
  for (const text of wanted) {
    const parts = piecesOf.get(text)!;
    if (!parts.every((piece) => done.has(piece))) continue;
    const translated = parts.map((piece) => done.get(piece)!.translated).join(' ');
    store.set(keyOf(text), { translated, source: parts.length ? done.get(parts[0]!)!.source : 'und' });
  }
  const failure = outcomes.find((outcome): outcome is PromiseRejectedResult => outcome.status === 'rejected');
  if (failure) throw failure.reason;
  return texts.map((text) => store.get(keyOf(text)) ?? { translated: '', source: 'und' });
}

