// The PDF zoom controls of the bottom bar: out, a choice of zooms (or the column's width), in. Each zooms
// about the window's centre.
import * as React from 'react';
import { ZoomIn, ZoomOut } from 'lucide-react';
import { trackEvent } from '@lumenleaf/common';
import { Button, Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from '@lumenleaf/design-system';
import { tourTarget } from '@lumenleaf/tour';
import { useDocumentWithExtras } from '../document/DocumentWithExtrasContext';
import { pdfSelectors, readerSelectors, useReaderSelector } from '../store/hooks';
import { fitWidthScale, scaleModes, zoomIn, zoomOut, zoomPercent } from './zoomRules';

const FIT_WIDTH = 'fit-width';

export function PageScalerComponent({ column }: { column: HTMLElement | null }) {
  const { scale, setScale, setScreenOrigin } = useDocumentWithExtras();
  const { mostCommonWidth, baseScale } = useReaderSelector(pdfSelectors.getPDFData);
  const { bookId, cloudId, title } = useReaderSelector(readerSelectors.getReaderData);
  const context = { bookTitle: title, bookId, cloudId };
  const zoomTo = (next: number) => {
    setScreenOrigin({ x: window.innerWidth / 2, y: window.innerHeight / 2 });
    setScale(next);
  };
  const percent = zoomPercent(scale);
  return (
    <div className="lmf-flex lmf-items-center lmf-gap-1" {...tourTarget('reader.zoom')}>
      <Button
        variant="ghost"
        size="icon"
        aria-label="Zoom Out"
        onClick={() => {
          trackEvent('Webapp/BottomToolbarZoomOutClicked', context);
          zoomTo(zoomOut(scale));
        }}
      >
        <ZoomOut className="lmf-h-5 lmf-w-5" aria-hidden />
      </Button>
      <Select
        value={percent}
        onValueChange={(value) => {
          trackEvent('Webapp/BottomToolbarZoomSelected', context);
          if (value === FIT_WIDTH) zoomTo(fitWidthScale(column?.clientWidth ?? window.innerWidth, mostCommonWidth, baseScale));
          else zoomTo(Number(value.replace('%', '')) / 100);
        }}
      >
        <SelectTrigger className="lmf-h-8 lmf-w-24" aria-label="Zoom">
          <SelectValue placeholder={percent}>{percent}</SelectValue>
        </SelectTrigger>
        <SelectContent className="lmf-z-[1300]">
          <SelectItem value={FIT_WIDTH}>Fit Width</SelectItem>
          {scaleModes.map((mode) => (
            <SelectItem key={mode} value={zoomPercent(mode)}>
              {zoomPercent(mode)}
            </SelectItem>
          ))}
        </SelectContent>
      </Select>
      <Button
        variant="ghost"
        size="icon"
        aria-label="Zoom In"
        onClick={() => {
          trackEvent('Webapp/BottomToolbarZoomInClicked', context);
          zoomTo(zoomIn(scale));
        }}
      >
        <ZoomIn className="lmf-h-5 lmf-w-5" aria-hidden />
      </Button>
    </div>
  );
}
