// The toolbar's "Grammar" button and its panel: syllables, and the parts of speech with their colours
// and labels.
import * as React from 'react';
import { SpellCheck } from 'lucide-react';
import { Button, Popover, PopoverContent, PopoverTrigger, Switch } from '@lumenleaf/design-system';
import { tourTarget } from '@lumenleaf/tour';
import type { ReaderTheme } from '../readerThemes';
import type { ReaderViewSettings } from '../readerViewSettings';
import { useReaderView } from '../ReaderViewProvider';
import { keepOpenForTour } from '../tourParts';
import { isEnglish } from './partsOfSpeech';
import { patternsFor } from './syllables';

type Aid = 'syllables' | 'nouns' | 'verbs' | 'adjectives' | 'adverbs' | 'posLabels';
export const GRAMMAR_AIDS: readonly Aid[] = ['syllables', 'nouns', 'verbs', 'adjectives', 'adverbs', 'posLabels'];
const POS_ROWS = [
  ['nouns', 'Nouns'],
  ['verbs', 'Verbs'],
  ['adjectives', 'Adjectives'],
  ['adverbs', 'Adverbs'],
] as const;

function Row({ id, label, hint, dot, checked, disabled, onChange }: { id: string; label: string; hint?: string; dot?: string; checked: boolean; disabled: boolean; onChange(on: boolean): void }) {
  return (
    <div className="lmf-flex lmf-items-center lmf-justify-between lmf-gap-3">
      <label htmlFor={id} className="lmf-flex lmf-flex-col">
        <span className="lmf-flex lmf-items-center lmf-gap-2">
          {dot && <span aria-hidden className="lmf-inline-block lmf-h-2.5 lmf-w-2.5 lmf-rounded-full" style={{ background: dot }} />}
          {label}
        </span>
        {hint && <span className="lmf-text-xs lmf-opacity-70">{hint}</span>}
      </label>
      <Switch id={id} checked={checked && !disabled} disabled={disabled} onCheckedChange={onChange} />
    </div>
  );
}

export function GrammarPanel({ lang, theme }: { lang: string; theme: ReaderTheme }) {
  const { settings, updateSettings } = useReaderView();
  const syllables = !!patternsFor(lang);
  const english = isEnglish(lang);
  const set = (aid: Aid) => (on: boolean) => updateSettings({ [aid]: on } as Partial<ReaderViewSettings>);
  return (
    <div className="lmf-flex lmf-flex-col lmf-gap-3 lmf-text-sm">
      <Row
        id="reader-view-syllables"
        label="Syllables"
        hint={syllables ? 'syl·la·bles' : 'Not available for this book’s language'}
        checked={settings.syllables}
        disabled={!syllables}
        onChange={set('syllables')}
      />
      <div className="lmf-flex lmf-flex-col lmf-gap-2">
        <span className="lmf-font-medium">Parts of speech</span>
        {!english && <span className="lmf-text-xs">For English text only, for now.</span>}
        {POS_ROWS.map(([aid, label]) => (
          <Row key={aid} id={`reader-view-${aid}`} label={label} dot={theme[aid]} checked={settings[aid]} disabled={!english} onChange={set(aid)} />
        ))}
        <Row id="reader-view-pos-labels" label="Show labels" hint="n, v, adj, adv above each word" checked={settings.posLabels} disabled={!english} onChange={set('posLabels')} />
      </div>
    </div>
  );
}

export function GrammarButton({ lang, theme, style }: { lang: string; theme: ReaderTheme; style?: React.CSSProperties }) {
  const { panel, setPanel, settings } = useReaderView();
  const on = GRAMMAR_AIDS.slice(0, 5).some((aid) => settings[aid]);
  return (
    <Popover open={panel === 'grammar'} onOpenChange={(open) => setPanel(open ? 'grammar' : undefined)}>
      <PopoverTrigger asChild>
        <Button variant="ghost" size="icon" aria-label="Grammar" title="Grammar" aria-pressed={on} style={{ ...style, ...(on ? { background: theme.sentence } : {}) }} {...tourTarget('readerView.grammar')}>
          <SpellCheck className="lmf-h-5 lmf-w-5" aria-hidden />
        </Button>
      </PopoverTrigger>
      <PopoverContent align="end" collisionPadding={8} className="lumenleaf-ui lumenleaf-ui-reset lmf-w-80" aria-label="Grammar" onInteractOutside={keepOpenForTour} {...tourTarget('readerView.grammarPanel')}>
        <GrammarPanel lang={lang} theme={theme} />
      </PopoverContent>
    </Popover>
  );
}
