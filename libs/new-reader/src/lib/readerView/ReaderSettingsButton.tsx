// The "Aa" button of reader view's toolbar, opening the display settings as its "display" panel.
import * as React from 'react';
import { Button, Popover, PopoverContent, PopoverTrigger } from '@lumenleaf/design-system';
import { tourTarget } from '@lumenleaf/tour';
import { keepOpenForTour } from './tourParts';
import { ReaderSettingsPanel } from './ReaderSettingsPanel';
import { useReaderView } from './ReaderViewProvider';

export function ReaderSettingsButton({ style }: { style?: React.CSSProperties }) {
  const { panel, setPanel } = useReaderView();
  return (
    <Popover open={panel === 'display'} onOpenChange={(open) => setPanel(open ? 'display' : undefined)}>
      <PopoverTrigger asChild>
        <Button variant="ghost" size="icon" aria-label="Display settings" title="Display settings" style={style} {...tourTarget('readerView.display')}>
          <span aria-hidden className="lmf-font-serif lmf-text-base">
            Aa
          </span>
        </Button>
      </PopoverTrigger>
      <PopoverContent
        align="end"
        collisionPadding={8}
        className="lumenleaf-ui lumenleaf-ui-reset lmf-w-80"
        aria-label="Display settings"
        onInteractOutside={keepOpenForTour}
        {...tourTarget('readerView.displayPanel')}
      >
        <ReaderSettingsPanel />
      </PopoverContent>
    </Popover>
  );
}
