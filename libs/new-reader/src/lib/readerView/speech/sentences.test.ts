import { describe, expect, it } from 'vitest';
import { MAX_SENTENCE, nextSentence, previousSentenceStart, sentences, wholeSentence, wordAt, words } from './sentences';

const texts = (text: string, lang?: string) => sentences(text, lang).map((span) => text.slice(span.start, span.end).trim());

describe('sentences', () => {
  it.each([
    ['Mr. Smith arrived. He sat down.', ['Mr. Smith arrived.', 'He sat down.']],
    ['See Fig. 3 for details. Then stop.', ['See Fig. 3 for details.', 'Then stop.']],
    ['Bring pens, paper etc. and a ruler. Done!', ['Bring pens, paper etc. and a ruler.', 'Done!']],
  ])('%s', (text, expected) => {
    expect(texts(text, 'en')).toEqual(expected);
  });

  it('cuts 3,000 characters without stops into three pieces at blanks', () => {
    const text = Array.from({ length: 600 }, (_, index) => `w${String(index % 100).padStart(3, '0')}`).join(' ').slice(0, 3000);
    const pieces = sentences(text, 'en');
    expect(pieces).toHaveLength(3);
    for (const piece of pieces) expect(piece.end - piece.start).toBeLessThanOrEqual(MAX_SENTENCE);
    for (const piece of pieces.slice(0, -1)) expect(text[piece.end - 1]).toBe(' ');
    expect(pieces.map((piece) => text.slice(piece.start, piece.end)).join('')).toBe(text);
  });

  it('cuts a 1,500-character word at 1200', () => {
    const text = 'x'.repeat(1500);
    expect(sentences(text, 'en')).toEqual([{ start: 0, end: 1200 }, { start: 1200, end: 1500 }]);
  });

  it('cuts a sentence where its language changes', () => {
    const text = 'Translate these words into English: le chat est sur la table et le chien dort dans la maison.';
    const pieces = texts(text, 'en');
    expect(pieces.length).toBe(2);
    expect(pieces[0]).toMatch(/^Translate these words/);
    expect(pieces[1]).toMatch(/le chat est/);
    expect(pieces[0]).not.toMatch(/chat/);
  });

  it('ends sentences at stops with their closing quotes without the platform segmentation', () => {
    const segmenter = Intl.Segmenter;
    (Intl as { Segmenter?: unknown }).Segmenter = undefined;
    try {
      expect(texts('He said “Stop!” Then, Dr. Who left… The end', 'en-GB')).toEqual(['He said “Stop!”', 'Then, Dr. Who left…', 'The end']);
      expect(words("Don't stop-now", 'en-GB')).toEqual([{ start: 0, end: 5 }, { start: 6, end: 14 }]);
    } finally {
      (Intl as { Segmenter?: unknown }).Segmenter = segmenter;
    }
  });

  it('falls back to the default locale for a malformed tag', () => {
    expect(texts('One. Two.', 'not a tag!')).toEqual(['One.', 'Two.']);
  });
});

describe('positions', () => {
  const text = 'The cat sat down. It purred loudly.  ';
  it.each([
    [0, 'The cat sat down.'],
    [5, 'cat sat down.'],
    [18, 'It purred loudly.'],
    [22, 'purred loudly.'],
  ])('nextSentence from %i', (from, expected) => {
    const span = nextSentence(text, from, 'en')!;
    expect(text.slice(span.start, span.end)).toBe(expected);
  });

  it('has nothing to say after the last sentence', () => {
    expect(nextSentence(text, 35, 'en')).toBeUndefined();
    expect(nextSentence('… — …', 0, 'en')).toBeUndefined();
  });

  it('wholeSentence gives the trimmed sentence and the offset in it', () => {
    const { sentence, offset } = wholeSentence(text, { start: 21, end: 27 }, 'en');
    expect(text.slice(sentence.start, sentence.end)).toBe('It purred loudly.');
    expect(offset).toBe(3);
  });

  it.each([
    [31, 18],
    [30, 0],
    [20, 0],
    [5, undefined],
  ])('previousSentenceStart from %i', (position, expected) => {
    expect(previousSentenceStart(text, position, 'en')).toBe(expected);
  });

  it('words and wordAt', () => {
    expect(words("Don't stop-now, 42 times.", 'en').length).toBeGreaterThanOrEqual(4);
    expect(wordAt(text, 3, 'en')).toEqual({ start: 4, end: 7 });
  });
});
