// A run of text with the grammar aids' words wrapped: each word carries its part of speech (by the tagged
// term its start falls in) and its syllables; the text itself is unchanged, and what shows is the
// column's style rules, so switching an aid draws nothing again.
import * as React from 'react';
import type { TaggedWord } from './partsOfSpeech';
import type { SyllableSplitter } from './syllables';

const WORD = /[\p{L}\p{N}]+(?:['’][\p{L}\p{N}]+)*/gu;
const LABELS = { noun: 'n', verb: 'v', adjective: 'adj', adverb: 'adv' } as const;

export interface AidedTextProps {
  text: string;
  /** The run's offset in the text that was tagged. */
  base: number;
  tagged?: readonly TaggedWord[];
  split?: SyllableSplitter;
}

export function AidedText({ text, base, tagged, split }: AidedTextProps) {
  const out: React.ReactNode[] = [];
  let at = 0;
  for (const match of text.matchAll(WORD)) {
    const word = match[0];
    const start = match.index!;
    const pos = tagged?.find((term) => term.start <= base + start && base + start < term.end)?.pos;
    const syllables = split?.(word);
    if (!pos && !syllables) continue;
    if (start > at) out.push(text.slice(at, start));
    out.push(
      <span key={start} className="lmf-aid-word" data-pos={pos} data-label={pos ? LABELS[pos] : undefined}>
        {syllables
          ? syllables.map((syllable, index) =>
              index ? (
                <span key={index} className="lmf-aid-syllable">
                  {syllable}
                </span>
              ) : (
                syllable
              ),
            )
          : word}
      </span>,
    );
    at = start + word.length;
  }
  if (at < text.length) out.push(text.slice(at));
  return <>{out}</>;
}
