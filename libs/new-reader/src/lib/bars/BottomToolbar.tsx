// The bottom bar, for a PDF or an EPUB: display settings and zoom, page navigation, contents.
import * as React from 'react';
import { ListTree, Settings } from 'lucide-react';
import { trackEvent, useMediaQuery } from '@lumenleaf/common';
import { Button, Popover, PopoverContent, PopoverTrigger, Tooltip, TooltipContent, TooltipTrigger } from '@lumenleaf/design-system';
import { annotationsSelectors } from '@lumenleaf/state';
import { tourTarget } from '@lumenleaf/tour';
import { useDocumentWithExtras } from '../document/DocumentWithExtrasContext';
import { useReaderView } from '../readerView/ReaderViewProvider';
import { applicationActions, applicationSelectors, readerSelectors, useReaderDispatch, useReaderSelector } from '../store/hooks';
import { EPUBSettings, PDFSettings } from './DisplaySettings';
import { PageNavigation } from './PageNavigation';
import { PageScalerComponent } from './PageScaler';
import { ToolbarContainer } from './ToolbarContainer';
import { usePinnedToolbars, WIDE_TOOLBARS_QUERY } from './toolbarLayout';

export function ConnectedBottomToolbar({ column }: { column: HTMLElement | null }) {
  const dispatch = useReaderDispatch();
  const { type, extras } = useDocumentWithExtras();
  const { toolbarsOpen } = useReaderSelector(applicationSelectors.getApplcationState);
  const drawing = Boolean(useReaderSelector(annotationsSelectors.getCurrentlyDrawing));
  const { loadingPageLabels, numPages } = useReaderSelector(readerSelectors.getReaderData);
  const readerView = useReaderView();
  const pinned = usePinnedToolbars();
  const wide = useMediaQuery(WIDE_TOOLBARS_QUERY);
  if (type !== 'PDF' && type !== 'EPUB') return null;
  const shown = (pinned || readerView.open || toolbarsOpen) && (pinned || !drawing);
  const pdf = type === 'PDF';
  const zoom = pdf && !readerView.open && wide;
  return (
    <ToolbarContainer position="bottom" open={shown}>
      <div className="lmf-relative lmf-flex lmf-h-12 lmf-items-center lmf-gap-2 lmf-px-2">
        <div className="lmf-flex lmf-items-center lmf-gap-1">
          {(!pdf || !readerView.open) && (
            <Popover>
              <PopoverTrigger asChild>
                <Button variant="ghost" size="icon" aria-label="Display settings" onClick={() => trackEvent('Webapp/BottomToolbarSettingsClicked')} {...tourTarget('reader.settingsButton')}>
                  <Settings className="lmf-h-5 lmf-w-5" aria-hidden />
                </Button>
              </PopoverTrigger>
              <PopoverContent side="top" align="start" collisionPadding={8} className="lmf-z-[1300] lmf-w-80">
                {pdf ? <PDFSettings /> : <EPUBSettings />}
              </PopoverContent>
            </Popover>
          )}
          {zoom &&
            (loadingPageLabels || !numPages ? (
              <div className="lmf-h-8 lmf-w-40 lmf-animate-pulse lmf-rounded lmf-bg-muted" aria-hidden />
            ) : (
              <PageScalerComponent column={column} />
            ))}
        </div>
        <PageNavigation />
        <div className="lmf-flex lmf-w-10 lmf-justify-end">
          {extras.outline.length > 0 && (
            <Tooltip>
              <TooltipTrigger asChild>
                <Button
                  variant="ghost"
                  size="icon"
                  aria-label="Table of contents"
                  onClick={() => dispatch(applicationActions.updateApplication({ tocSidebarOpen: true }))}
                  {...tourTarget('reader.contentsButton')}
                >
                  <ListTree className="lmf-h-5 lmf-w-5" aria-hidden />
                </Button>
              </TooltipTrigger>
              <TooltipContent className="lmf-z-[1300]">Table of Contents</TooltipContent>
            </Tooltip>
          )}
        </div>
      </div>
    </ToolbarContainer>
  );
}
