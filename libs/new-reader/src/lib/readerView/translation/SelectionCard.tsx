// The selection's translation card over the column: a word or phrase with its translation and its
// sentence's, or, for a passage, the offer to translate its paragraphs in place. Everything in it is
// text; a press in it keeps the selection it speaks of.
import * as React from 'react';
import { Button } from '@lumenleaf/design-system';
import type { ReaderTheme } from '../readerThemes';
import { useReaderView } from '../ReaderViewProvider';
import { placeCard, cardTexts, type CardPlace } from './selectionCard';
import { CARD_MESSAGES, NO_LANGUAGES } from './translationNotices';
import type { ColumnSelection } from './useColumnSelection';
import { useTranslateLanguages, useTranslation } from './useTranslation';

export const NO_TARGET = 'Choose a language with the Translate button (文A) to translate this.';
export const PASSAGE_OFFER = 'Translate the selected text where it is, so you can read it, listen to it and use the other tools on it.';

export interface SelectionCardProps {
  selection: ColumnSelection;
  /** The column's text area: the card stays inside its visible part. */
  area: HTMLElement;
  theme: ReaderTheme;
  privately: boolean;
  /** Keys of the paragraphs already translated in place. */
  inPlace: ReadonlySet<string>;
  translateInPlace(keys: readonly string[]): void;
  /** Clears the selection, which closes the card. */
  onDone(): void;
}

/** Where the card goes, measured again as the text scrolls or the window changes size. */
function useCardPlace(card: HTMLElement | null, area: HTMLElement, range: Range): CardPlace | undefined {
  const [place, setPlace] = React.useState<CardPlace>();
  React.useLayoutEffect(() => {
    if (!card) return;
    const measure = () => {
      const box = area.getBoundingClientRect();
      const rect = range.getBoundingClientRect();
      const placed = placeCard(
        { top: rect.top - box.top, bottom: rect.bottom - box.top, left: rect.left - box.left, right: rect.right - box.left },
        { width: area.clientWidth, height: area.clientHeight },
        { width: card.offsetWidth, height: card.scrollHeight },
      );
      // The card stands in the column, which holds the area at its own offset.
      setPlace({ ...placed, top: placed.top + area.offsetTop, left: placed.left + area.offsetLeft });
    };
    measure();
    area.addEventListener('scroll', measure, { passive: true });
    window.addEventListener('resize', measure);
    const observer = typeof ResizeObserver === 'undefined' ? undefined : new ResizeObserver(measure);
    observer?.observe(card);
    return () => {
      area.removeEventListener('scroll', measure);
      window.removeEventListener('resize', measure);
      observer?.disconnect();
    };
  }, [card, area, range]);
  return place;
}

function CardText({ selection, privately }: { selection: ColumnSelection; privately: boolean }) {
  const { settings } = useReaderView();
  const { languages, known } = useTranslateLanguages();
  const target = settings.translateTo;
  const texts = React.useMemo(() => cardTexts(selection.text, selection.sentence), [selection.text, selection.sentence]);
  const { results, error } = useTranslation(texts, target, languages.length > 0, privately);
  if (!known) return null;
  if (!languages.length) return <p>{NO_LANGUAGES}</p>;
  if (!target) return <p>{NO_TARGET}</p>;
  const name = <p className="lmf-text-xs lmf-font-medium lmf-uppercase lmf-opacity-70">{languages.find((language) => language.code === target)?.name ?? target}</p>;
  if (selection.passage)
    return (
      <>
        {name}
        <p>{PASSAGE_OFFER}</p>
      </>
    );
  if (error) return <p>{CARD_MESSAGES[error]}</p>;
  return (
    <>
      {name}
      <p className="lmf-font-bold" lang={target}>
        {results ? results[0]!.translated : 'Translating…'}
      </p>
      {results?.[1] && (
        <p className="lmf-opacity-80" lang={target}>
          {results[1].translated}
        </p>
      )}
    </>
  );
}

export function SelectionCard({ selection, area, theme, privately, inPlace, translateInPlace, onDone }: SelectionCardProps) {
  const { settings } = useReaderView();
  const [card, setCard] = React.useState<HTMLDivElement | null>(null);
  const place = useCardPlace(card, area, selection.range);
  const untranslated = selection.blockKeys.filter((key) => !inPlace.has(key));
  return (
    <div
      ref={setCard}
      role="dialog"
      aria-label="Translation of the selection"
      className="lmf-absolute lmf-z-20 lmf-flex lmf-w-[18rem] lmf-flex-col lmf-gap-2 lmf-overflow-y-auto lmf-rounded-lg lmf-border lmf-p-3 lmf-text-sm lmf-shadow-lg"
      style={{ background: theme.background, color: theme.text, borderColor: theme.muted, ...(place ?? { visibility: 'hidden', left: 0, top: 0 }) }}
      // A press on the card would otherwise end the selection, and with it the card.
      onMouseDown={(event) => event.preventDefault()}
      onClick={(event) => event.stopPropagation()}
      data-testid="selection-translation"
    >
      <CardText selection={selection} privately={privately} />
      {settings.translateTo && untranslated.length > 0 && (
        <Button
          size="sm"
          variant="outline"
          className="lmf-self-start"
          onClick={() => {
            translateInPlace(selection.blockKeys);
            onDone();
          }}
        >
          {selection.blockKeys.length === 1 ? 'Translate the paragraph in place' : 'Translate these paragraphs in place'}
        </Button>
      )}
    </div>
  );
}
