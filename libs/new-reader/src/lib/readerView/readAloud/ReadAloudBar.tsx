// The read aloud bar along the bottom of the column while read aloud is not idle: back, play or pause,
// forward, the speed, the voice and language menu, and stop.
import * as React from 'react';
import { Pause, Play, SkipBack, SkipForward, Square, Volume2 } from 'lucide-react';
import {
  Button,
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuLabel,
  DropdownMenuRadioGroup,
  DropdownMenuRadioItem,
  DropdownMenuSeparator,
  DropdownMenuTrigger,
} from '@lumenleaf/design-system';
import { tourTarget } from '@lumenleaf/tour';
import { LanguageSelect, type LanguageNote } from '../language/LanguageSelect';
import { baseOf, languageName } from '../language/languageTags';
import type { ReaderTheme } from '../readerThemes';
import type { ReadAloudVoice } from '../speech/speechTypes';
import { keepOpenForTour } from '../tourParts';
import { nextRate, speedLabel } from './readAloudRules';
import type { ReadAloudStatus } from './useReadAloud';

export interface ReadAloudLanguageSection {
  /** The "Read in" language, when chosen. */
  readIn?: string;
  setReadIn(lang: string | undefined): void;
  /** The text's own language and how it was found. */
  lang: string;
  note?: LanguageNote;
  /** "The book" or "Your text". */
  whose: string;
  /** Corrects the text's language; absent where it cannot be corrected. */
  correct?(lang: string | undefined): void;
}

export interface ReadAloudBarProps {
  theme: ReaderTheme;
  status: ReadAloudStatus;
  rate: number;
  voices: readonly ReadAloudVoice[];
  voice?: ReadAloudVoice;
  onPlay(): void;
  onPause(): void;
  onBack(): void;
  onForward(): void;
  onStop(): void;
  onRate(rate: number): void;
  onVoice(id: string): void;
  language?: ReadAloudLanguageSection;
}

const voiceDetail = (voice: ReadAloudVoice) => `${languageName(voice.lang)}${voice.source === 'cloud' && voice.gender ? ` · ${voice.gender}` : ''}`;

function VoiceItems({ voices, label }: { voices: readonly ReadAloudVoice[]; label: string }) {
  if (!voices.length) return null;
  return (
    <>
      <DropdownMenuLabel>{label}</DropdownMenuLabel>
      {voices.map((voice) => (
        <DropdownMenuRadioItem key={voice.id} value={voice.id} className="lmf-flex lmf-flex-col lmf-items-start">
          <span>{voice.name}</span>
          <span className="lmf-text-xs lmf-opacity-70">{voiceDetail(voice)}</span>
        </DropdownMenuRadioItem>
      ))}
    </>
  );
}

export function ReadAloudBar(props: ReadAloudBarProps) {
  const { theme, status, rate, voices, voice, onPlay, onPause, onBack, onForward, onStop, onRate, onVoice, language } = props;
  const colours = { color: theme.text };
  const readInName = language?.readIn ? languageName(language.readIn) : undefined;
  const menuLabel = readInName ? `Voice and language: reading everything in ${readInName}` : 'Voice and language';
  const showMenu = voices.length > 1 || !!language;
  return (
    <div
      role="toolbar"
      aria-label="Read aloud"
      className="lmf-absolute lmf-inset-x-0 lmf-bottom-0 lmf-z-10 lmf-flex lmf-items-center lmf-justify-center lmf-gap-1 lmf-border-t lmf-px-2 lmf-py-1"
      style={{ background: theme.background, borderColor: theme.muted, ...colours }}
      onClick={(event) => event.stopPropagation()}
      data-testid="read-aloud-bar"
      {...tourTarget('readerView.readAloudBar')}
    >
      <Button variant="ghost" size="icon" aria-label="Back a sentence" title="Back a sentence" onClick={onBack} style={colours}>
        <SkipBack className="lmf-h-5 lmf-w-5" aria-hidden />
      </Button>
      {status === 'playing' ? (
        <Button variant="ghost" size="icon" aria-label="Pause" title="Pause" onClick={onPause} style={colours}>
          <Pause className="lmf-h-5 lmf-w-5" aria-hidden />
        </Button>
      ) : (
        <Button variant="ghost" size="icon" aria-label="Play" title="Play" onClick={onPlay} style={colours}>
          <Play className="lmf-h-5 lmf-w-5" aria-hidden />
        </Button>
      )}
      <Button variant="ghost" size="icon" aria-label="Forward a sentence" title="Forward a sentence" onClick={onForward} style={colours}>
        <SkipForward className="lmf-h-5 lmf-w-5" aria-hidden />
      </Button>
      <Button variant="ghost" size="sm" aria-label={speedLabel(rate)} title={speedLabel(rate)} onClick={() => onRate(nextRate(rate))} style={colours}>
        {rate}×
      </Button>
      {showMenu && (
        <DropdownMenu modal={false}>
          <DropdownMenuTrigger asChild>
            <Button variant="ghost" size="sm" aria-label={menuLabel} title={menuLabel} style={colours} className="lmf-gap-1">
              <Volume2 className="lmf-h-5 lmf-w-5" aria-hidden />
              {language?.readIn && <span className="lmf-rounded lmf-border lmf-px-1 lmf-text-xs lmf-uppercase">{baseOf(language.readIn)}</span>}
            </Button>
          </DropdownMenuTrigger>
          <DropdownMenuContent align="center" side="top" className="lumenleaf-ui lumenleaf-ui-reset lmf-max-h-96 lmf-w-72 lmf-overflow-y-auto" onInteractOutside={keepOpenForTour}>
            {language && (
              <div className="lmf-flex lmf-flex-col lmf-gap-1 lmf-px-2 lmf-py-1.5 lmf-text-sm">
                <div className="lmf-flex lmf-items-center lmf-gap-2">
                  <span className="lmf-font-medium">Read in</span>
                  <LanguageSelect
                    lang={language.readIn ?? language.lang}
                    automatic
                    label={
                      readInName
                        ? `Read everything in a ${readInName} voice. The text stays as it is.`
                        : 'Read in: automatic, each sentence in its own language’s voice.'
                    }
                    onChoose={language.setReadIn}
                  />
                </div>
                <p className="lmf-text-xs lmf-opacity-80">
                  {readInName ? `Everything is read in a ${readInName} voice, whatever its language.` : 'Each sentence is read in its own language’s voice.'}
                  {readInName && (
                    <>
                      {' '}
                      <button type="button" className="lmf-underline" onClick={() => language.setReadIn(undefined)}>
                        Use automatic
                      </button>
                    </>
                  )}
                </p>
              </div>
            )}
            <DropdownMenuRadioGroup value={voice?.id ?? ''} onValueChange={onVoice}>
              <VoiceItems voices={voices.filter((each) => each.source === 'cloud')} label="Online voices" />
              <VoiceItems voices={voices.filter((each) => each.source === 'device')} label="Voices on this device" />
            </DropdownMenuRadioGroup>
            {language?.correct && (
              <>
                <DropdownMenuSeparator />
                <div className="lmf-px-2 lmf-py-1.5 lmf-text-sm">
                  {language.whose} is in{' '}
                  <LanguageSelect lang={language.lang} note={language.note} label="Wrong? Choose the language it's written in." onChoose={language.correct} />
                </div>
              </>
            )}
          </DropdownMenuContent>
        </DropdownMenu>
      )}
      <Button variant="ghost" size="icon" aria-label="Stop reading aloud" title="Stop reading aloud" onClick={onStop} style={colours}>
        <Square className="lmf-h-5 lmf-w-5" aria-hidden />
      </Button>
    </div>
  );
}
