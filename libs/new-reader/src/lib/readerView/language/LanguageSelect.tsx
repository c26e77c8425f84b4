// The small menu with which the reader puts a text's language right; its trigger is as small as text.
// `LanguageLabel` is the page's use of it, saying whose language it is.
import * as React from 'react';
import { ChevronDown } from 'lucide-react';
import {
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuRadioGroup,
  DropdownMenuRadioItem,
  DropdownMenuTrigger,
  Tooltip,
  TooltipContent,
  TooltipProvider,
  TooltipTrigger,
} from '@lumenleaf/design-system';
import { keepOpenForTour } from '../tourParts';
import { languageChoices } from './languageChoices';
import { languageName } from './languageTags';

/** How a language was found, where it was not chosen. */
export type LanguageNote = 'detected' | 'a guess';

const AUTOMATIC = '';

export interface LanguageSelectProps {
  lang: string;
  note?: LanguageNote;
  /** Called with the chosen language, or nothing for "Automatic". */
  onChoose(lang: string | undefined): void;
  /** Offers "Automatic" first, which chooses none. */
  automatic?: boolean;
  /** The languages translation offers; none yet gives the fixed set. */
  offered?: readonly string[];
  /** The trigger's accessible name. */
  label: string;
  className?: string;
  style?: React.CSSProperties;
}

export const LanguageSelect = React.forwardRef<HTMLButtonElement, LanguageSelectProps>(function LanguageSelect(
  { lang, note, onChoose, automatic, offered = [], label, className, style, ...rest },
  ref,
) {
  const choices = React.useMemo(() => languageChoices(offered, lang), [offered, lang]);
  return (
    <DropdownMenu modal={false}>
      <DropdownMenuTrigger ref={ref} className={`lmf-inline-flex lmf-items-center lmf-gap-0.5 lmf-underline-offset-2 hover:lmf-underline ${className ?? ''}`} style={style} aria-label={label} {...rest}>
        {languageName(lang)}
        <ChevronDown className="lmf-h-3 lmf-w-3" aria-hidden />
      </DropdownMenuTrigger>
      <DropdownMenuContent align="start" className="lumenleaf-ui lumenleaf-ui-reset lmf-max-h-80 lmf-overflow-y-auto" onInteractOutside={keepOpenForTour}>
        <DropdownMenuRadioGroup value={lang} onValueChange={(value) => onChoose(value === AUTOMATIC ? undefined : value)}>
          {automatic && <DropdownMenuRadioItem value={AUTOMATIC}>Automatic</DropdownMenuRadioItem>}
          {choices.map((choice) => (
            <DropdownMenuRadioItem key={choice.lang} value={choice.lang}>
              {choice.name}
              {choice.lang === lang && note ? ` (${note})` : ''}
            </DropdownMenuRadioItem>
          ))}
        </DropdownMenuRadioGroup>
      </DropdownMenuContent>
    </DropdownMenu>
  );
});

export interface LanguageLabelProps {
  /** "The book's" or "Your text's". */
  whose: string;
  lang: string;
  note?: LanguageNote;
  onChoose(lang: string | undefined): void;
  colour?: string;
}

/** The language shown on the page, small, where read aloud's menu cannot put it right. */
export function LanguageLabel({ whose, lang, note, onChoose, colour }: LanguageLabelProps) {
  const name = `${whose} language: ${languageName(lang)}${note ? ` (${note})` : ''}. Change it if it's wrong.`;
  return (
    <TooltipProvider>
      <Tooltip>
        <TooltipTrigger asChild>
          <LanguageSelect lang={lang} note={note} onChoose={onChoose} label={name} className="lmf-text-xs" style={{ color: colour }} />
        </TooltipTrigger>
        <TooltipContent>{whose} language, for read aloud and the grammar aids. Change it if it's wrong.</TooltipContent>
      </Tooltip>
    </TooltipProvider>
  );
}
