// The top bar: back to the library, the title, the book's notifications, and the reader's tools (in the
// bar on a wide screen, else behind "More actions"). The search bar takes its row while open.
import * as React from 'react';
import { useNavigate } from 'react-router-dom';
import { ArrowLeft, BookOpenText, Bookmark, MoreHorizontal, NotebookPen, PenLine, Printer, Search } from 'lucide-react';
import { trackEvent, useMediaQuery } from '@lumenleaf/common';
import { Button, Popover, PopoverContent, PopoverTrigger, Tooltip, TooltipContent, TooltipTrigger } from '@lumenleaf/design-system';
import { annotationsActions, annotationsSelectors, authSelectors, searchActions, searchSelectors } from '@lumenleaf/state';
import { NotificationBell } from '@lumenleaf/notifications';
import { tourTarget } from '@lumenleaf/tour';
import { getType } from '../document/getType';
import { readWho } from '../notes/annotationFilter';
import { useDocumentWithExtras } from '../document/DocumentWithExtrasContext';
import { useEpubDocument } from '../epub/EpubDocumentContext';
import { epubPageStarts } from '../epub/epubPages';
import { useReaderView } from '../readerView/ReaderViewProvider';
import { SearchBar } from '../search/SearchBar';
import { applicationActions, applicationSelectors, readerActions, readerSelectors, useReaderDispatch, useReaderSelector } from '../store/hooks';
import { ToolbarContainer } from './ToolbarContainer';
import { usePinnedToolbars, WIDE_TOOLBARS_QUERY } from './toolbarLayout';
import { toolGates } from './toolGates';

interface Action {
  key: string;
  label: string;
  /** The name shown in the More list, where it differs from the label. */
  shortName?: string;
  /** A dot on the icon: what the button opens is in a state worth noticing. */
  dot?: boolean;
  tooltip: string;
  icon: React.ReactNode;
  pressed?: boolean;
  tour: string;
  act(): void;
}

function IconWithDot({ dot, children }: { dot?: boolean; children: React.ReactNode }) {
  if (!dot) return <>{children}</>;
  return (
    <span className="lmf-relative lmf-inline-flex">
      {children}
      <span aria-hidden data-filtered-dot className="lmf-absolute -lmf-right-0.5 -lmf-top-0.5 lmf-h-2 lmf-w-2 lmf-rounded-full lmf-bg-[hsl(var(--notes-accent,var(--primary,209_100%_33%)))] lmf-ring-2 lmf-ring-white" />
    </span>
  );
}

function ActionButton({ action, named, onDone, beforeAct }: { action: Action; named: boolean; onDone(): void; beforeAct?(): void }) {
  const button = (
    <Button
      variant="ghost"
      size={named ? 'default' : 'icon'}
      aria-label={action.label}
      aria-pressed={action.pressed}
      className={named ? 'lmf-w-full lmf-justify-start lmf-gap-2' : undefined}
      onClick={() => {
        onDone();
        beforeAct?.();
        action.act();
      }}
      {...tourTarget(action.tour)}
    >
      <IconWithDot dot={action.dot}>{action.icon}</IconWithDot>
      {named && <span>{action.shortName ?? action.label}</span>}
    </Button>
  );
  if (named) return button;
  return (
    <Tooltip>
      <TooltipTrigger asChild>{button}</TooltipTrigger>
      <TooltipContent className="lmf-z-[1300]">{action.tooltip}</TooltipContent>
    </Tooltip>
  );
}

export function ConnectedTopToolbar() {
  const dispatch = useReaderDispatch();
  const navigate = useNavigate();
  const doc = useDocumentWithExtras();
  const readerData = useReaderSelector(readerSelectors.getReaderData);
  const { toolbarsOpen } = useReaderSelector(applicationSelectors.getApplcationState);
  const drawing = Boolean(useReaderSelector(annotationsSelectors.getCurrentlyDrawing));
  const searchOpen = useReaderSelector(searchSelectors.getSearchData).open;
  const user = useReaderSelector(authSelectors.getUser);
  const epub = useEpubDocument();
  const readerView = useReaderView();
  const pinned = usePinnedToolbars();
  const wide = useMediaQuery(WIDE_TOOLBARS_QUERY);
  const [more, setMore] = React.useState(false);

  const fileType = getType(readerData.fileUrl);
  const shownWho = readWho(readerData.viewState.annotationFilter, readerData.viewState.annotationFilterUsers, user.id);
  const pagesFiltered = !(shownWho.mine && shownWho.shared);
  const gates = toolGates({
    documentType: doc.type,
    fileType,
    readerViewOpen: readerView.open,
    pdfOpen: Boolean(doc.pdfDocument),
    epubShowing: Boolean(epub),
    version: readerData.version,
    modules: user.id ? user.permissions : undefined,
    printable: Boolean(readerData.bookOptions.printable),
  });
  const shown = pinned || (!readerView.open && (doc.type === 'PLAYER' || (toolbarsOpen && !drawing)));
  const { bookId, title } = readerData;
  const analytics = { bookTitle: title, bookId };

  const actions: Action[] = [];
  const drawAction: Action | undefined = gates.draw
    ? {
        key: 'draw',
        label: 'Draw',
        tooltip: drawing ? 'Stop drawing' : 'Draw',
        icon: <PenLine className="lmf-h-5 lmf-w-5" aria-hidden />,
        pressed: drawing,
        tour: 'reader.draw',
        act: () => {
          if (drawing) {
            dispatch(annotationsActions.updateCurrentlyDrawing(null));
            return;
          }
          trackEvent('Webapp/TopToolbarEnhancedAnnotationsClicked', analytics);
          dispatch(annotationsActions.updateCurrentlyDrawing(Number(doc.location) || 1));
        },
      }
    : undefined;
  if (drawAction) actions.push(drawAction);
  // Any other tool of the bar ends drawing before it acts.
  const stopDrawing = () => drawing && dispatch(annotationsActions.updateCurrentlyDrawing(null));
  if (gates.immersiveReader) {
    actions.push({
      key: 'readerView',
      label: 'Immersive Reader',
      tooltip: readerView.open ? 'Back to page view' : 'Immersive Reader',
      icon: <BookOpenText className="lmf-h-5 lmf-w-5" aria-hidden />,
      pressed: readerView.open,
      tour: 'reader.readerViewButton',
      act: () => {
        const open = !readerView.open;
        trackEvent('Webapp/TopToolbarReaderViewClicked', { ...analytics, open });
        readerView.setOpen(open);
        if (open) return;
        // Back on the pages, at the place reader view reached.
        const place = doc.type === 'EPUB' ? epubPageStarts(epub?.book as never)[Number(doc.location)] : doc.location;
        if (place) dispatch(readerActions.updateDocumentControl({ type: 'changeLocation', payload: { location: place } }));
      },
    });
  }
  if (gates.bookmarks) {
    actions.push({
      key: 'bookmarks',
      label: 'Bookmarks',
      tooltip: 'Bookmarks',
      icon: <Bookmark className="lmf-h-5 lmf-w-5" aria-hidden />,
      tour: 'reader.bookmarksButton',
      act: () => dispatch(applicationActions.updateApplication({ bookmarksSidebarOpen: true })),
    });
  }
  if (gates.notebook) {
    // Other content lists its notes in the older Annotations sheet.
    const name = fileType === 'PDF' || fileType === 'EPUB' ? 'Notebook' : 'Annotations';
    actions.push({
      key: 'notebook',
      label: pagesFiltered ? `${name} (the pages are filtered)` : name,
      shortName: pagesFiltered ? `${name} (pages filtered)` : undefined,
      tooltip: pagesFiltered ? `${name}: the pages are filtered` : name,
      dot: pagesFiltered,
      icon: <NotebookPen className="lmf-h-5 lmf-w-5" aria-hidden />,
      tour: 'reader.notebookButton',
      act: () => dispatch(applicationActions.updateApplication({ annotationsSidebarOpen: true })),
    });
  }
  if (gates.print) {
    actions.push({
      key: 'print',
      label: 'Print',
      tooltip: 'Print',
      icon: <Printer className="lmf-h-5 lmf-w-5" aria-hidden />,
      tour: '',
      act: () => dispatch(readerActions.updateReaderData({ printMode: true })),
    });
  }
  if (gates.search) {
    actions.push({
      key: 'search',
      label: 'Search',
      tooltip: 'Search',
      icon: <Search className="lmf-h-5 lmf-w-5" aria-hidden />,
      tour: 'reader.searchButton',
      act: () => {
        trackEvent('Webapp/TopToolbarSearchClicked', analytics);
        dispatch(searchActions.setOpen(true));
      },
    });
  }
  const loading = (fileType === 'PDF' || fileType === 'EPUB') && readerData.loadingPageLabels;
  const moreFiltered = actions.some((action) => action.dot);

  return (
    <ToolbarContainer position="top" open={shown} tourName="reader.topBar">
      {searchOpen ? (
        <SearchBar />
      ) : (
        <div className="lmf-flex lmf-h-10 lmf-items-center lmf-gap-2 lmf-px-2">
          <Button variant="ghost" size="icon" aria-label="Back to your clouds" onClick={() => navigate('/')} {...tourTarget('reader.back')}>
            <ArrowLeft className={wide ? 'lmf-h-7 lmf-w-7' : 'lmf-h-4 lmf-w-4'} aria-hidden />
          </Button>
          <h1 className="lmf-m-0 lmf-min-w-0 lmf-flex-1 lmf-truncate lmf-text-base lmf-font-semibold">{title || 'Unknown'}</h1>
          {bookId && <NotificationBell bookId={bookId} panelClassName="lmf-z-[1300]" />}
          {loading ? (
            <div className="lmf-flex lmf-gap-1" aria-hidden>
              {(wide ? [0, 1, 2] : [0]).map((n) => (
                <div key={n} className="lmf-h-8 lmf-w-8 lmf-animate-pulse lmf-rounded lmf-bg-muted" />
              ))}
            </div>
          ) : wide ? (
            <div className="lmf-flex lmf-items-center lmf-gap-1">
              {actions.map((action) => (
                <ActionButton key={action.key} action={action} named={false} onDone={() => setMore(false)} beforeAct={action === drawAction ? undefined : stopDrawing} />
              ))}
            </div>
          ) : (
            actions.length > 0 && (
              <>
                {drawAction && <ActionButton action={drawAction} named={false} onDone={() => setMore(false)} />}
                <Popover open={more} onOpenChange={setMore}>
                  <PopoverTrigger asChild>
                    <Button variant="ghost" size="icon" aria-label={moreFiltered ? 'More actions (the pages are filtered)' : 'More actions'} {...tourTarget('reader.moreActions')}>
                      <IconWithDot dot={moreFiltered}>
                        <MoreHorizontal className="lmf-h-5 lmf-w-5" aria-hidden />
                      </IconWithDot>
                    </Button>
                  </PopoverTrigger>
                  <PopoverContent align="end" collisionPadding={8} className="lmf-z-[1300] lmf-grid lmf-w-56 lmf-gap-1 lmf-p-2">
                    {actions
                      .filter((action) => action !== drawAction)
                      .map((action) => (
                        <ActionButton key={action.key} action={action} named onDone={() => setMore(false)} beforeAct={stopDrawing} />
                      ))}
                  </PopoverContent>
                </Popover>
              </>
            )
          )}
        </div>
      )}
    </ToolbarContainer>
  );
}
