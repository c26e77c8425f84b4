// The column's translation: the whole text while `showTranslation` is on with a language chosen, and the
// paragraphs chosen with "Translate in place". A failure pauses it (until the language or the switch
// changes) and is told once as a notice, with "Try again" where asking again can help.
import * as React from 'react';
import { isTextItem, type LaidItem } from '../layOut';
import type { ShownTranslation } from '../ColumnItems';
import type { ColumnNotice } from '../ColumnNotices';
import { useReaderView } from '../ReaderViewProvider';
import { COLUMN_MESSAGES } from './translationNotices';
import { useTranslateLanguages, useTranslations } from './useTranslation';

export interface ColumnTranslation {
  translations?: ReadonlyMap<string, ShownTranslation>;
  /** The whole text is translated: the language being read is the target. */
  whole: boolean;
  target: string;
  targetName: string;
  pending: boolean;
  /** Keys of the paragraphs translated in place. */
  inPlace: ReadonlySet<string>;
  translateInPlace(keys: readonly string[]): void;
  showOriginal(): void;
}

export function useColumnTranslation(items: readonly LaidItem[], privately: boolean, editing: boolean, notify: (notice: ColumnNotice) => void): ColumnTranslation {
  const { settings, updateSettings } = useReaderView();
  const { languages } = useTranslateLanguages();
  const target = settings.translateTo;
  const [paused, setPaused] = React.useState(false);
  const [inPlace, setInPlace] = React.useState<ReadonlySet<string>>(new Set());
  React.useEffect(() => setPaused(false), [target, settings.showTranslation]);

  const whole = settings.showTranslation && !!target && !paused && !editing;
  const asked = React.useMemo(() => (whole ? items : items.filter((item) => isTextItem(item) && inPlace.has(item.key))), [whole, items, inPlace]);
  const { byKey, pending, error, retry } = useTranslations(asked, target, !editing && !paused && asked.length > 0, privately);

  const told = React.useRef<unknown>();
  React.useEffect(() => {
    if (!error || told.current === error) return;
    told.current = error;
    setPaused(true);
    setInPlace(new Set());
    const again = settings.showTranslation && error !== 'absent';
    notify({
      text: COLUMN_MESSAGES[error],
      ...(again
        ? {
            action: {
              label: 'Try again',
              run: () => {
                told.current = undefined;
                setPaused(false);
                retry();
              },
            },
          }
        : {}),
    });
  }, [error, notify, retry, settings.showTranslation]);
  React.useEffect(() => {
    if (!error) told.current = undefined;
  }, [error]);

  const translations = React.useMemo(() => {
    if (!asked.length || paused) return undefined;
    const shown = new Map<string, ShownTranslation>();
    for (const item of asked) if (isTextItem(item)) shown.set(item.key, { text: byKey.get(item.key)?.translated, lang: target });
    return shown;
  }, [asked, paused, byKey, target]);

  const targetName = languages.find((language) => language.code === target)?.name ?? target;
  return {
    translations,
    whole,
    target,
    targetName,
    pending,
    inPlace,
    translateInPlace: (keys) => setInPlace((before) => new Set([...before, ...keys])),
    showOriginal: () => {
      updateSettings({ showTranslation: false });
      setInPlace(new Set());
    },
  };
}
