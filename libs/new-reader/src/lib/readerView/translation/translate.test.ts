import { beforeEach, describe, expect, it, vi } from 'vitest';
import { forgetTranslations, MAX_PIECE, pieces, translate } from './translate';

const echo = vi.fn(async (texts: string[]) => texts.map((text) => ({ translated: `[fr] ${text}`, source: 'en' })));

beforeEach(() => {
  forgetTranslations();
  echo.mockClear();
});

describe('pieces', () => {
  it('cuts a 12,000-character paragraph into three pieces of whole sentences', () => {
    const sentence = 'The tide came in over the harbour wall and the boats rose with it. ';
    const text = sentence.repeat(Math.ceil(12_000 / sentence.length)).slice(0, 12_000 - 1) + '.';
    const cut = pieces(text);
    expect(cut).toHaveLength(3);
    for (const piece of cut) expect(piece.length).toBeLessThanOrEqual(MAX_PIECE);
    for (const piece of cut.slice(0, -1)) expect(piece.endsWith('with it.')).toBe(true);
  });
  it('keeps a short text whole', () => {
    expect(pieces('  Hello there.  ')).toEqual(['Hello there.']);
  });
});

describe('translate', () => {
  it('joins the pieces of a long text with blanks', async () => {
    const text = Array.from({ length: 180 }, (_, index) => `The tide came in over the wall and boat ${index} rose with it. `).join('').trim();
    const [result] = await translate([text], 'fr', echo);
    expect(echo).toHaveBeenCalledTimes(1);
    expect(echo.mock.calls[0]![0]).toHaveLength(3);
    expect(result!.translated).toBe(pieces(text).map((piece) => `[fr] ${piece}`).join(' '));
    expect(result!.source).toBe('en');
  });

  it('sends 60 paragraphs in batches of 25, 25 and 10, and a kept paragraph never again', async () => {
    const paragraphs = Array.from({ length: 60 }, (_, index) => `Paragraph ${index}.`);
    const results = await translate(paragraphs, 'fr', echo);
    expect(echo.mock.calls.map(([texts]) => texts.length)).toEqual([25, 25, 10]);
    expect(results[59]).toEqual({ translated: '[fr] Paragraph 59.', source: 'en' });
    await translate(['  Paragraph   7. '], 'fr', echo);
    expect(echo).toHaveBeenCalledTimes(3);
    await translate(['Paragraph 7.'], 'de', echo);
    expect(echo).toHaveBeenCalledTimes(4);
  });

  it("never keeps the reader's own text", async () => {
    await translate(['My own words.'], 'fr', echo, true);
    await translate(['My own words.'], 'fr', echo, true);
    expect(echo).toHaveBeenCalledTimes(2);
  });

  it('forgets a text whose translation failed, so it is asked again', async () => {
    const failing = vi.fn(async () => Promise.reject(new Error('down')));
    await expect(translate(['Once.'], 'fr', failing)).rejects.toThrow('down');
    await translate(['Once.'], 'fr', echo);
    expect(echo).toHaveBeenCalledTimes(1);
  });
});
