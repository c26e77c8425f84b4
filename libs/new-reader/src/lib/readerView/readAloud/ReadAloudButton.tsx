// The toolbar's read aloud button: "Read aloud" (or "Pause reading aloud" while playing), pressed while
// read aloud is not idle; without a voice for the language being read it stays reachable but faded,
// saying why.
import * as React from 'react';
import { Volume2 } from 'lucide-react';
import { Button, cn } from '@lumenleaf/design-system';
import { tourTarget } from '@lumenleaf/tour';
import { languageName } from '../language/languageTags';
import type { ReadAloudStatus } from './useReadAloud';

export interface ReadAloudButtonProps {
  status: ReadAloudStatus;
  available: boolean;
  /** The column has nothing to read. */
  empty: boolean;
  lang: string;
  onPress(): void;
  style?: React.CSSProperties;
}

export const ReadAloudButton = React.forwardRef<HTMLButtonElement, ReadAloudButtonProps>(function ReadAloudButton({ status, available, empty, lang, onPress, style }, ref) {
  const reason = `No ${languageName(lang)} voice on this device`;
  const label = !available ? `Read aloud: ${reason.toLowerCase()}` : status === 'playing' ? 'Pause reading aloud' : 'Read aloud';
  return (
    <Button
      ref={ref}
      variant="ghost"
      size="icon"
      aria-label={label}
      title={available ? label : reason}
      aria-pressed={status !== 'idle'}
      aria-disabled={!available || undefined}
      disabled={available && empty}
      className={cn(!available && 'lmf-opacity-40')}
      onClick={() => available && onPress()}
      style={style}
      data-unavailable={!available || undefined}
      {...tourTarget('readerView.readAloud')}
    >
      <Volume2 className="lmf-h-5 lmf-w-5" aria-hidden />
    </Button>
  );
});
