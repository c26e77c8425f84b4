// The column reader view shows text in, for the book and for the reader's own text alike: a focusable
// region that scrolls, with the text centred in the reader's font, size, spacing, width and colours, the
// toolbar at the top right clear of the scroll bar, line focus, and notices. Clicks in it never show or
// hide the reader's bars.
import * as React from 'react';
import { Button, cn } from '@lumenleaf/design-system';
import { authSelectors } from '@lumenleaf/state';
import { useReaderSelector } from '../store/hooks';
import { ColumnItems } from './ColumnItems';
import { NoticeHost, NoticeProvider, useNotices } from './ColumnNotices';
import type { LaidItem } from './layOut';
import { fontFamilyOf } from './readerFonts';
import { ReaderControls, TOOLBAR_GAP_PX } from './ReaderControls';
import { themeOf, type ReaderTheme } from './readerThemes';
import { useReaderView } from './ReaderViewProvider';
import { useLineFocus } from './useLineFocus';
import type { LanguageNote } from './language/LanguageSelect';
import type { ReadAloudReport } from './language/useLanguageAsked';
import { ReadAloudBar } from './readAloud/ReadAloudBar';
import { ReadAloudButton } from './readAloud/ReadAloudButton';
import { READ_ALOUD_MODULE } from './readAloud/readAloudRules';
import { useReadAloud } from './readAloud/useReadAloud';
import { GrammarButton } from './grammar/GrammarPanel';
import { aidClasses, useGrammarTools, useWarmGrammarTools } from './grammar/useGrammarTools';
import { baseOf } from './language/languageTags';
import { TranslateButton } from './translation/TranslatePanel';
import { useColumnTranslation } from './translation/useColumnTranslation';
import { SelectionCard } from './translation/SelectionCard';
import { useColumnSelection } from './translation/useColumnSelection';


/** A passage brought into view stands this far down the text area. */
export const SHOWN_RANGE_SHARE = 0.2;
/** The room given to an overlay scroll bar, which takes none of its own. */
export const OVERLAY_SCROLLBAR_PX = 12;
/** Line focus dims the text off its band with the page's background at this opacity. */
export const DIM_OPACITY = 0.78;

export interface ReaderColumnHandle {
  /** The element holding the blocks. */
  flow: HTMLElement | null;
  toTop(): void;
  /** Brings a range to 20% from the top of the text area. */
  showRange(range: Range): void;
  /** Shows the read aloud bar paused, without sound (the tour's). */
  armReadAloud(): void;
  stopReadAloud(): void;
}

/** What the column reads aloud and in which language. */
export interface ColumnReading {
  /** The language being read. */
  lang: string;
  note?: LanguageNote;
  /** "The book" or "Your text", for the bar's language section. */
  whose: string;
  /** Corrects the text's language. */
  correctLanguage?(lang: string | undefined): void;
  privately: boolean;
  /** At the end of the text: true when the next page is coming. */
  onEndOfText?(): boolean;
  loadingFollows?(): boolean;
  passageStart?(): Range | undefined;
  onReport?(report: ReadAloudReport): void;
}

export interface ReaderColumnProps {
  items: readonly LaidItem[];
  /** Changes with the page: the column goes back to its top. */
  pageKey: string;
  labelOf(page: number): string;
  /** The text region's accessible name. */
  regionLabel: string;
  /** The column's own name, where it has one ("Your text"). */
  columnLabel?: string;
  above?: React.ReactNode;
  below?: React.ReactNode;
  extraButtons?: React.ReactNode;
  closeLabel: string;
  onClose(): void;
  onShowPage?(page: number): void;
  /** The left and right arrows in the text turn the page. */
  onTurn?(direction: 'next' | 'prev'): void;
  /** While writing, the editor stands in place of the text. */
  writing?: React.ReactNode;
  onDoubleClick?(): void;
  showToolbar?: boolean;
  /** Outlined as the column in use, beside another. */
  outlined?: boolean;
  /** Content on the column's edges, given the room the scroll bar takes on the right. */
  edge?(scrollbarRoom: number): React.ReactNode;
  /** Which column this is, for telling the column in use. */
  name?: string;
  /** Takes the focus when it first shows, so that the keys work in it at once. */
  autoFocus?: boolean;
  className?: string;
  testId?: string;
  reading?: ColumnReading;
}

export function withAlpha(hex: string, alpha: number): string {
  const value = hex.replace('#', '');
  const [r, g, b] = [0, 2, 4].map((at) => parseInt(value.slice(at, at + 2), 16));
  return `rgba(${r}, ${g}, ${b}, ${alpha})`;
}

/** The room a classic scroll bar takes down the right of a box; an overlay one (taking none) counts as 12 pixels. */
function useScrollbarRoom(area: HTMLElement | null, content: HTMLElement | null): number {
  const [room, setRoom] = React.useState(OVERLAY_SCROLLBAR_PX);
  React.useEffect(() => {
    if (!area) return;
    const measure = () => {
      const style = getComputedStyle(area);
      const borders = (parseFloat(style.borderLeftWidth) || 0) + (parseFloat(style.borderRightWidth) || 0);
      setRoom(Math.max(0, area.offsetWidth - area.clientWidth - borders) || OVERLAY_SCROLLBAR_PX);
    };
    measure();
    if (typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(measure);
    observer.observe(area);
    if (content) observer.observe(content);
    return () => observer.disconnect();
  }, [area, content]);
  return room;
}

function columnStyle(theme: ReaderTheme): React.CSSProperties {
  return {
    background: theme.background,
    color: theme.text,
    ['--lmf-reader-sentence' as string]: theme.sentence,
    ['--lmf-reader-word' as string]: theme.word,
    ['--lmf-reader-word-text' as string]: theme.wordText,
    ['--lmf-pos-nouns' as string]: theme.nouns,
    ['--lmf-pos-verbs' as string]: theme.verbs,
    ['--lmf-pos-adjectives' as string]: theme.adjectives,
    ['--lmf-pos-adverbs' as string]: theme.adverbs,
  };
}

export const ReaderColumn = React.forwardRef<ReaderColumnHandle, ReaderColumnProps>(function ReaderColumn(props, ref) {
  const { items, pageKey, labelOf, regionLabel, columnLabel, above, below, extraButtons, closeLabel, onClose, onShowPage, onTurn, writing, onDoubleClick } = props;
  const { showToolbar = true, outlined = false, edge, name, autoFocus, className, testId, reading } = props;
  const { settings, updateSettings } = useReaderView();
  const theme = themeOf(settings.theme);
  const [area, setArea] = React.useState<HTMLDivElement | null>(null);
  const [frame, setFrame] = React.useState<HTMLDivElement | null>(null);
  const [article, setArticle] = React.useState<HTMLElement | null>(null);
  const [flow, setFlow] = React.useState<HTMLDivElement | null>(null);
  const notices = useNotices();
  const [holding, setHolding] = React.useState(false);
  const lineFocus = useLineFocus({ enabled: settings.lineFocus && !writing, lineSpacing: settings.lineSpacing, area, flow, frame, article, holding });
  const room = useScrollbarRoom(area, article);

  // The column's own scrolls are told from the reader's by the position they set.
  const ownScroll = React.useRef<number | undefined>(undefined);
  const scrollTo = React.useCallback(
    (top: number) => {
      if (!area) return;
      area.scrollTop = Math.max(0, top);
      ownScroll.current = area.scrollTop;
    },
    [area],
  );
  const toTop = React.useCallback(() => scrollTo(0), [scrollTo]);
  const showRange = React.useCallback(
    (range: Range) => {
      if (!area) return;
      const rect = range.getBoundingClientRect();
      const box = area.getBoundingClientRect();
      scrollTo(area.scrollTop + rect.top - box.top - area.clientHeight * SHOWN_RANGE_SHARE);
    },
    [area, scrollTo],
  );

  const translation = useColumnTranslation(items, reading?.privately ?? false, !!writing, notices.notify);
  // While the whole text is translated, read aloud and the grammar aids read the translation's language.
  const readingLang = translation.whole ? translation.target : (reading?.lang ?? 'en');
  const aidsOn = settings.syllables || settings.nouns || settings.verbs || settings.adjectives || settings.adverbs;
  // A selection gets its own translation only while the whole text is not translated.
  const selected = useColumnSelection(flow, readingLang, !!reading && !translation.whole && !writing);
  const grammar = useGrammarTools(settings.syllables, settings.nouns || settings.verbs || settings.adjectives || settings.adverbs, readingLang);
  useWarmGrammarTools(readingLang);

  const modules = useReaderSelector(authSelectors.getUser).permissions;
  const mayReadAloud = Array.isArray(modules) && modules.includes(READ_ALOUD_MODULE) && !!reading;
  const readAloud = useReadAloud({
    id: name ?? 'column',
    area,
    flow,
    frame,
    voiceId: settings.voice,
    rate: settings.rate,
    lang: readingLang,
    lineFocus: { on: settings.lineFocus, placeOn: lineFocus.placeOn, focusedRange: lineFocus.focusedRange },
    scrollTo,
    onEndOfText: () => reading?.onEndOfText?.() ?? false,
    loadingFollows: () => reading?.loadingFollows?.() ?? false,
    privately: reading?.privately ?? false,
    tell: (text) => notices.notify({ text }),
    passageStart: () => reading?.passageStart?.(),
  });
  const readAloudRef = React.useRef(readAloud);
  readAloudRef.current = readAloud;
  const readAloudButton = React.useRef<HTMLButtonElement>(null);
  const stopReading = React.useCallback(() => {
    readAloudRef.current.stop();
    readAloudButton.current?.focus();
  }, []);
  React.useEffect(() => setHolding(readAloud.active), [readAloud.active]);
  const armReadAloud = React.useCallback(() => readAloudRef.current.arm(), []);
  React.useImperativeHandle(ref, () => ({ flow, toTop, showRange, armReadAloud, stopReadAloud: stopReading }), [flow, toTop, showRange, armReadAloud, stopReading]);

  // A page turn: reading waits for the new page's text, then resumes at its first block.
  const turnedFrom = React.useRef(pageKey);
  React.useEffect(() => {
    if (turnedFrom.current === pageKey) return;
    turnedFrom.current = pageKey;
    readAloudRef.current.pageTurned();
  }, [pageKey]);
  React.useEffect(() => readAloudRef.current.resumeAtTop(), [items]);

  const empty = !items.some((item) => item.kind === 'paragraph' || item.kind === 'heading') || !!writing;
  const onReport = reading?.onReport;
  const hasVoice = readAloud.available;
  React.useEffect(() => {
    onReport?.({ status: readAloud.status, available: readAloud.available, empty, language: reading?.lang, hasVoice });
  }, [onReport, readAloud.status, readAloud.available, empty, reading?.lang, hasVoice]);

  React.useLayoutEffect(() => toTop(), [pageKey, toTop]);
  const focusTaken = React.useRef(false);
  React.useEffect(() => {
    if (!autoFocus || !area || focusTaken.current) return;
    focusTaken.current = true;
    area.focus({ preventScroll: true });
  }, [autoFocus, area]);

  /** Whether the last scroll was the reader's (whatever caused it) rather than one the column made. */
  const readersScroll = React.useRef(false);
  const onScroll = () => {
    readersScroll.current = !(ownScroll.current !== undefined && area !== null && Math.abs(area.scrollTop - ownScroll.current) < 1);
    ownScroll.current = undefined;
    if (readersScroll.current) readAloud.userScrolled();
    lineFocus.onScrolled();
  };

  const onKeyDown = (event: React.KeyboardEvent) => {
    if (event.defaultPrevented || writing) return;
    if (lineFocus.onKeyDown(event)) return;
    if ((event.key === 'ArrowRight' || event.key === 'ArrowLeft') && onTurn && !event.altKey && !event.ctrlKey && !event.metaKey && !event.shiftKey) {
      event.preventDefault();
      onTurn(event.key === 'ArrowRight' ? 'next' : 'prev');
    }
  };

  const { band } = lineFocus;
  const dim = withAlpha(theme.background, DIM_OPACITY);
  return (
    <section
      aria-label={columnLabel}
      className={cn('lmf-relative lmf-flex lmf-h-full lmf-min-w-0 lmf-flex-col', className)}
      style={columnStyle(theme)}
      onClick={(event) => event.stopPropagation()}
      data-reader-column={name}
      data-testid={testId}
    >
      <NoticeProvider notices={notices}>
        <div
          ref={setArea}
          role="region"
          aria-label={regionLabel}
          tabIndex={0}
          className="lmf-h-full lmf-overflow-y-auto lmf-outline-none focus-visible:lmf-ring-2 focus-visible:lmf-ring-inset focus-visible:lmf-ring-primary"
          onScroll={onScroll}
          onKeyDown={onKeyDown}
          onClick={(event) => {
            if (writing) return;
            if (event.button === 0 && readAloud.onTap(event.clientX, event.clientY)) return;
            lineFocus.onTap(event);
          }}
          onDoubleClick={() => {
            if (!onDoubleClick || writing) return;
            window.getSelection()?.removeAllRanges();
            onDoubleClick();
          }}
          data-testid={testId && `${testId}-text`}
        >
          <div ref={setFrame} className="lmf-relative lmf-min-h-full">
            <article
              ref={setArticle}
              className="lmf-mx-auto lmf-px-6 lmf-pb-24 lmf-pt-16"
              style={{ maxWidth: `${settings.columnWidth}ch`, fontFamily: fontFamilyOf(settings.font), fontSize: `${settings.textSize}rem`, lineHeight: settings.lineSpacing }}
            >
              {above}
              {writing ?? (
                <div ref={setFlow} data-reader-flow="" className={aidClasses(settings)}>
                  {translation.translations && (
                    <p className="lmf-mb-4 lmf-flex lmf-flex-wrap lmf-items-baseline lmf-gap-2 lmf-text-sm" style={{ color: theme.muted }} data-testid="translation-header">
                      {translation.pending ? `Translating into ${translation.targetName}…` : `Translated into ${translation.targetName}`}
                      {settings.showTranslation && (
                        <Button variant="link" className="lmf-h-auto lmf-p-0" onClick={translation.showOriginal}>
                          Show the original
                        </Button>
                      )}
                    </p>
                  )}
                  <ColumnItems
                    items={items}
                    translations={translation.translations}
                    aids={aidsOn ? grammar : undefined}
                    aidsTranslated={translation.whole || baseOf(translation.target) === baseOf(readingLang)}
                    labelOf={labelOf}
                    onShowPage={onShowPage}
                    mutedColour={theme.muted}
                  />
                </div>
              )}
              {below}
            </article>
            {readAloud.wordRects.map((rect, index) => (
              <div
                key={index}
                aria-hidden
                className="lmf-pointer-events-none lmf-absolute"
                style={{ ...rect, background: theme.word, mixBlendMode: 'multiply' }}
                data-testid="read-aloud-word-rect"
              />
            ))}
            {band && (
              <>
                <div aria-hidden className="lmf-pointer-events-none lmf-absolute lmf-inset-x-0 lmf-top-0" style={{ height: Math.max(0, band.top), background: dim }} />
                <div aria-hidden className="lmf-pointer-events-none lmf-absolute lmf-inset-x-0" style={{ top: band.top, height: band.height }} data-testid="line-focus-band" />
                <div aria-hidden className="lmf-pointer-events-none lmf-absolute lmf-inset-x-0 lmf-bottom-0" style={{ top: band.top + band.height, background: dim }} />
              </>
            )}
          </div>
        </div>
        {showToolbar && (
          <ReaderControls
            theme={theme}
            closeLabel={closeLabel}
            onClose={onClose}
            right={room + TOOLBAR_GAP_PX}
            extras={extraButtons}
            leading={
              <>
                {mayReadAloud && (
                  <ReadAloudButton
                    ref={readAloudButton}
                    status={readAloud.status}
                    available={readAloud.available}
                    empty={empty}
                    lang={readAloud.readIn ?? readingLang}
                    onPress={readAloud.status === 'playing' ? readAloud.pause : readAloud.play}
                    style={{ color: theme.text }}
                  />
                )}
                {reading && (
                  <>
                    <TranslateButton scope={reading.privately ? 'the text' : 'this page'} pressed={!!translation.translations} style={{ color: theme.text }} />
                    <GrammarButton lang={readingLang} theme={theme} style={{ color: theme.text }} />
                  </>
                )}
              </>
            }
          />
        )}
        {mayReadAloud && readAloud.status !== 'idle' && (
          <ReadAloudBar
            theme={theme}
            status={readAloud.status}
            rate={settings.rate}
            voices={readAloud.voices}
            voice={readAloud.voice}
            onPlay={readAloud.play}
            onPause={readAloud.pause}
            onBack={readAloud.back}
            onForward={readAloud.forward}
            onStop={stopReading}
            onRate={(rate) => updateSettings({ rate: rate as typeof settings.rate })}
            onVoice={(voice) => updateSettings({ voice })}
            language={{
              readIn: readAloud.readIn,
              setReadIn: readAloud.setReadIn,
              lang: reading.lang,
              note: reading.note,
              whose: reading.whose,
              correct: reading.correctLanguage,
            }}
          />
        )}
        {mayReadAloud && readAloud.status === 'playing' && !readAloud.following && (
          <div className="lmf-absolute lmf-inset-x-0 lmf-bottom-16 lmf-z-10 lmf-flex lmf-justify-center">
            <Button size="sm" onClick={readAloud.backToReading}>
              Back to the reading
            </Button>
          </div>
        )}
        <div role="status" aria-live="polite" className="lmf-sr-only">
          {readAloud.status === 'playing' ? 'Reading aloud' : readAloud.status === 'paused' ? 'Reading paused' : ''}
        </div>
        {selected.selection && area && (
          <SelectionCard
            selection={selected.selection}
            area={area}
            theme={theme}
            privately={reading?.privately ?? false}
            inPlace={translation.inPlace}
            translateInPlace={translation.translateInPlace}
            onDone={selected.clear}
          />
        )}
        <NoticeHost notices={notices} theme={theme} />
        {edge?.(room)}
        {outlined && <div aria-hidden className="lmf-pointer-events-none lmf-absolute lmf-inset-0" style={{ boxShadow: 'inset 0 0 0 2px rgba(37, 99, 235, 0.7)' }} data-testid="column-in-use" />}
      </NoticeProvider>
    </section>
  );
});
