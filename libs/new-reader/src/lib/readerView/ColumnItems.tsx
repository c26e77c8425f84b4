// The column's items as text: headings and paragraphs with their block keys, the page marker between the
// parts of a paragraph that runs over a page break, and the pending and empty pages. Everything of a
// book is set as text, never as markup. An item is drawn again only when its text, kind, key or page
// changes.
import * as React from 'react';
import { Button } from '@lumenleaf/design-system';
import { MARKER_ATTRIBUTE } from './characterAt';
import { isTextItem, itemPage, type LaidItem, type LaidPart, type TextItem } from './layOut';
import { runsText } from './readerText';

export const PENDING_TEXT = 'Getting the page’s text…';
export const EMPTY_TEXT = 'This page has no text to show.';

export interface ColumnItemsProps {
  items: readonly LaidItem[];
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
function LaterPart({ part, label, colour }: { part: LaidPart; label: string; colour: string }) {
  const text = runsText(part.runs);
  if (part.join === 'hyphen') {
    const blank = text.search(/\s/);
    const word = blank < 0 ? text : text.slice(0, blank);
    return (
      <>
        {word}
        <Marker label={label} colour={colour} />
        {blank < 0 ? '' : text.slice(blank)}
      </>
    );
  }
  return (
    <>
      {' '}
      <Marker label={label} colour={colour} /> {text}
    </>
  );
}

const itemSignature = (item: TextItem) => `${item.kind}|${item.key}|${item.parts.map((part) => `${part.page}:${part.join}:${runsText(part.runs)}`).join('|')}`;

const TextBlock = React.memo(
  function TextBlock({ item, labelOf, colour }: { item: TextItem; labelOf(page: number): string; colour: string; signature: string }) {
    const [first, ...later] = item.parts;
    const content = (
      <>
        {runsText(first!.runs)}
        {later.map((part, index) => (
          <LaterPart key={index} part={part} label={labelOf(part.page)} colour={colour} />
        ))}
      </>
    );
    return item.kind === 'heading' ? (
      <h3 data-block={item.key} className="lmf-mb-[0.6em] lmf-mt-[1.2em] lmf-text-[1.3em] lmf-font-bold lmf-leading-snug">
        {content}
      </h3>
    ) : (
      <p data-block={item.key} className="lmf-mb-[0.9em]">
        {content}
      </p>
    );
  },
  (before, after) => before.signature === after.signature && before.colour === after.colour && before.labelOf === after.labelOf,
);

export function ColumnItems({ items, labelOf, onShowPage, mutedColour }: ColumnItemsProps) {
  return (
    <>
      {items.map((item) => {
        if (isTextItem(item)) return <TextBlock key={item.key} item={item} labelOf={labelOf} colour={mutedColour} signature={itemSignature(item)} />;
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
