// The column's items as text: headings and paragraphs with their block keys, the page marker between the
// parts of a paragraph that runs over a page break, and the pending and empty pages. Everything of a
// book is set as text, never as markup. An item is drawn again only when its text, kind, key or page
// changes.
import * as React from 'react';
import { Button } from '@lumenleaf/design-system';
import { MARKER_ATTRIBUTE } from './characterAt';
import { isTextItem, itemPage, type LaidItem, type LaidPart, type TextItem } from './layOut';
import { runsText } from './readerText';
import { AidedText } from './grammar/AidedText';
import type { GrammarTools } from './grammar/useGrammarTools';
import type { TaggedWord } from './grammar/partsOfSpeech';

/** What a block's words are wrapped with: its tagged terms and the syllable splitter. */
interface BlockAids {
  tagged?: readonly TaggedWord[];
  split?: GrammarTools['split'];
}

const aided = (text: string, base: number, aids: BlockAids | undefined): React.ReactNode =>
  aids ? <AidedText text={text} base={base} tagged={aids.tagged} split={aids.split} /> : text;

export const PENDING_TEXT = 'Getting the page’s text…';
export const EMPTY_TEXT = 'This page has no text to show.';

/** A block shown in another language: its translation, or the original faded while that is on its way. */
export interface ShownTranslation {
  text?: string;
  lang: string;
}

export interface ColumnItemsProps {
  items: readonly LaidItem[];
  translations?: ReadonlyMap<string, ShownTranslation>;
  /** The grammar aids' tools, for the blocks in the language being read. */
  aids?: GrammarTools;
  /** Whether a translated block is in the language being read (then the aids apply to it). */
  aidsTranslated?: boolean;
  labelOf(page: number): string;
  /** What "Show the page" does; without it an empty page offers nothing. */
  onShowPage?(page: number): void;
  mutedColour: string;
}

function Marker({ label, colour }: { label: string; colour: string }) {
  return (
    <span
      {...{ [MARKER_ATTRIBUTE]: '' }}
      className="lmf-mx-1 lmf-select-none lmf-whitespace-nowrap"
      style={{ fontVariant: 'small-caps', color: colour, fontSize: 'max(0.65rem, 0.7em)', letterSpacing: '0.04em' }}
    >
      Page {label}
    </span>
  );
}

/** A part after the first: its page marker, after a hyphen join behind the rejoined word's end. */
function LaterPart({ part, label, colour, base, aids }: { part: LaidPart; label: string; colour: string; base: number; aids?: BlockAids }) {
  const text = runsText(part.runs);
  if (part.join === 'hyphen') {
    const blank = text.search(/\s/);
    const word = blank < 0 ? text : text.slice(0, blank);
    return (
      <>
        {word}
        <Marker label={label} colour={colour} />
        {blank < 0 ? '' : aided(text.slice(blank), base + blank, aids)}
      </>
    );
  }
  return (
    <>
      {' '}
      <Marker label={label} colour={colour} /> {aided(text, base + 1, aids)}
    </>
  );
}

/** The text a block's words are tagged in: its parts joined as laid out, a blank between parts, none after a hyphen join. */
export const partsText = (item: TextItem): string =>
  item.parts.map((part, index) => (index === 0 || part.join === 'hyphen' ? '' : ' ') + runsText(part.runs)).join('');

/** Where each part starts in `partsText`. */
function partStarts(item: TextItem): number[] {
  const starts: number[] = [];
  let at = 0;
  item.parts.forEach((part, index) => {
    starts.push(at);
    at += (index === 0 || part.join === 'hyphen' ? 0 : 1) + runsText(part.runs).length;
  });
  return starts;
}

const itemSignature = (item: TextItem) => `${item.kind}|${item.key}|${item.parts.map((part) => `${part.page}:${part.join}:${runsText(part.runs)}`).join('|')}`;

/** Fading of a block whose translation is on its way. */
export const PENDING_OPACITY = 0.45;

const TextBlock = React.memo(
  function TextBlock({
    item,
    labelOf,
    colour,
    translation,
    aids,
  }: {
    item: TextItem;
    labelOf(page: number): string;
    colour: string;
    signature: string;
    translation?: ShownTranslation;
    aids?: BlockAids;
  }) {
    const [first, ...later] = item.parts;
    const starts = aids && !translation?.text ? partStarts(item) : [];
    const translated = translation?.text !== undefined;
    // A translated paragraph's page markers follow its whole translated text.
    const content = translated ? (
      <>
        {aided(translation!.text!, 0, aids)}
        {later.map((part, index) => (
          <React.Fragment key={index}>
            {' '}
            <Marker label={labelOf(part.page)} colour={colour} />
          </React.Fragment>
        ))}
      </>
    ) : (
      <>
        {aided(runsText(first!.runs), 0, aids)}
        {later.map((part, index) => (
          <LaterPart key={index} part={part} label={labelOf(part.page)} colour={colour} base={starts[index + 1] ?? 0} aids={aids} />
        ))}
      </>
    );
    const marks = {
      'data-block': item.key,
      ...(translated ? { lang: translation!.lang, 'data-translated': translation!.lang } : {}),
      ...(translation && !translated ? { 'aria-busy': true, style: { opacity: PENDING_OPACITY } } : {}),
    };
    return item.kind === 'heading' ? (
      <h3 {...marks} className="lmf-mb-[0.6em] lmf-mt-[1.2em] lmf-text-[1.3em] lmf-font-bold lmf-leading-snug">
        {content}
      </h3>
    ) : (
      <p {...marks} className="lmf-mb-[0.9em]">
        {content}
      </p>
    );
  },
  (before, after) =>
    before.signature === after.signature &&
    before.colour === after.colour &&
    before.labelOf === after.labelOf &&
    before.translation?.text === after.translation?.text &&
    before.translation?.lang === after.translation?.lang &&
    !before.translation === !after.translation &&
    before.aids?.tagged === after.aids?.tagged &&
    before.aids?.split === after.aids?.split,
);

function aidsOf(item: TextItem, translation: ShownTranslation | undefined, tools: GrammarTools | undefined, aidsTranslated: boolean): BlockAids | undefined {
  if (!tools || (!tools.split && !tools.tag)) return undefined;
  if (translation?.text !== undefined && !aidsTranslated) return undefined;
  const text = translation?.text ?? partsText(item);
  return { tagged: tools.tag?.(text), split: tools.split };
}

export function ColumnItems({ items, translations, aids, aidsTranslated = false, labelOf, onShowPage, mutedColour }: ColumnItemsProps) {
  return (
    <>
      {items.map((item) => {
        if (isTextItem(item))
          return (
            <TextBlock
              key={item.key}
              item={item}
              labelOf={labelOf}
              colour={mutedColour}
              signature={itemSignature(item)}
              translation={translations?.get(item.key)}
              aids={aidsOf(item, translations?.get(item.key), aids, aidsTranslated)}
            />
          );
        if (item.kind === 'pending')
          return (
            <p key={`pending-${item.page}`} role="status" aria-busy="true" style={{ color: mutedColour }}>
              {PENDING_TEXT}
            </p>
          );
        if (item.kind === 'empty')
          return (
            <div key={`empty-${item.page}`} className="lmf-flex lmf-flex-col lmf-items-start lmf-gap-3">
              <p style={{ color: mutedColour }}>{EMPTY_TEXT}</p>
              {onShowPage && (
                <Button variant="outline" onClick={() => onShowPage(itemPage(item))}>
                  Show the page
                </Button>
              )}
            </div>
          );
        return null;
      })}
    </>
  );
}
