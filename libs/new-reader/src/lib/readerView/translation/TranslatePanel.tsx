// The toolbar's "Translate" button and its panel: the switch that translates the column's text, a search
// field and the languages, the recent ones first.
import * as React from 'react';
import { Languages } from 'lucide-react';
import { Button, Input, Popover, PopoverContent, PopoverTrigger, Switch, cn } from '@lumenleaf/design-system';
import { tourTarget } from '@lumenleaf/tour';
import { MAX_RECENT_LANGUAGES } from '../readerViewSettings';
import { useReaderView } from '../ReaderViewProvider';
import { keepOpenForTour } from '../tourParts';
import type { Language } from './translateRequests';
import { NO_LANGUAGES } from './translationNotices';
import { useTranslateLanguages } from './useTranslation';

/** The languages matching a query (name containing it, or code starting with it), else the recent ones first. */
export function listedLanguages(languages: readonly Language[], recent: readonly string[], query: string): { recent: Language[]; others: Language[] } {
  const wanted = query.trim().toLowerCase();
  if (wanted) return { recent: [], others: languages.filter((language) => language.name.toLowerCase().includes(wanted) || language.code.toLowerCase().startsWith(wanted)) };
  const first = recent.map((code) => languages.find((language) => language.code === code)).filter((language): language is Language => !!language);
  return { recent: first, others: languages.filter((language) => !first.includes(language)) };
}

export function TranslatePanel({ scope }: { scope: 'this page' | 'the text' }) {
  const { settings, updateSettings } = useReaderView();
  const { languages } = useTranslateLanguages();
  const [query, setQuery] = React.useState('');
  if (!languages.length) return <p className="lmf-text-sm">{NO_LANGUAGES}</p>;
  const chosen = languages.find((language) => language.code === settings.translateTo);
  const listed = listedLanguages(languages, settings.recentLanguages, query);
  const choose = (code: string) =>
    updateSettings({ translateTo: code, showTranslation: true, recentLanguages: [code, ...settings.recentLanguages.filter((each) => each !== code)].slice(0, MAX_RECENT_LANGUAGES) });
  const entry = (language: Language) => (
    <li key={language.code}>
      <button
        type="button"
        aria-pressed={language.code === settings.translateTo}
        className={cn('lmf-w-full lmf-rounded lmf-px-2 lmf-py-1 lmf-text-left hover:lmf-bg-muted', language.code === settings.translateTo && 'lmf-font-semibold')}
        onClick={() => choose(language.code)}
      >
        {language.name}
      </button>
    </li>
  );
  return (
    <div className="lmf-flex lmf-flex-col lmf-gap-3 lmf-text-sm">
      <label className="lmf-flex lmf-items-center lmf-justify-between lmf-gap-3">
        <span>{chosen ? `Translate ${scope} into ${chosen.name}` : `Choose a language to translate ${scope} into`}</span>
        <Switch checked={!!chosen && settings.showTranslation} disabled={!chosen} onCheckedChange={(showTranslation) => updateSettings({ showTranslation })} />
      </label>
      <Input type="search" placeholder="Find a language" aria-label="Find a language" value={query} onChange={(event) => setQuery(event.target.value)} />
      <ul className="lmf-max-h-64 lmf-overflow-y-auto" aria-label="Languages">
        {listed.recent.map(entry)}
        {listed.recent.length > 0 && <li role="separator" className="lmf-my-1 lmf-border-t" />}
        {listed.others.map(entry)}
      </ul>
    </div>
  );
}

export function TranslateButton({ scope, pressed, style }: { scope: 'this page' | 'the text'; pressed: boolean; style?: React.CSSProperties }) {
  const { panel, setPanel } = useReaderView();
  return (
    <Popover open={panel === 'translate'} onOpenChange={(open) => setPanel(open ? 'translate' : undefined)}>
      <PopoverTrigger asChild>
        <Button variant="ghost" size="icon" aria-label="Translate" title="Translate" aria-pressed={pressed} style={style} {...tourTarget('readerView.translate')}>
          <Languages className="lmf-h-5 lmf-w-5" aria-hidden />
        </Button>
      </PopoverTrigger>
      <PopoverContent align="end" collisionPadding={8} className="lumenleaf-ui lumenleaf-ui-reset lmf-w-80" aria-label="Translate" onInteractOutside={keepOpenForTour} {...tourTarget('readerView.translatePanel')}>
        <TranslatePanel scope={scope} />
      </PopoverContent>
    </Popover>
  );
}
