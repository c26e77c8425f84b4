// "Use your own text": a blank page beside the book (or in its place on a narrow screen) into which the
// reader types or pastes any text, then reads it in the same column with the same tools. The text is the
// reader's own: kept for the tab and the signed-in user only, and shown as text, never as markup.
import * as React from 'react';
import { Button } from '@lumenleaf/design-system';
import { tourTarget } from '@lumenleaf/tour';
import { authSelectors } from '@lumenleaf/state';
import { useReaderSelector } from '../store/hooks';
import { EdgeTab } from './EdgeTab';
import { detectLang } from './language/detectLang';
import { LanguageLabel, type LanguageNote } from './language/LanguageSelect';
import { deviceLang } from './language/languageTags';
import { NO_READ_ALOUD, useLanguageAsked, type ReadAloudReport } from './language/useLanguageAsked';
import { ownTextItems, readOwnText, writeOwnText, type OwnTextRecord } from './ownText';
import { ReaderColumn, type ReaderColumnHandle } from './ReaderColumn';
import { themeOf } from './readerThemes';
import { useReaderView } from './ReaderViewProvider';

export const OWN_TEXT_PLACEHOLDER =
  'A blank page for anything you want to read, hear or understand better. Start typing, or paste any text, then use read aloud, translate and the other tools on it. Leave a blank line between paragraphs.';
export const OWN_TEXT_PRIVACY = 'Read aloud and translation send your text to the app’s voice and translation services. They don’t keep it.';

const isApple = () => typeof navigator !== 'undefined' && /Mac|iPhone|iPad|iPod/.test(navigator.platform || navigator.userAgent);

export interface OwnTextProps {
  /** The book beside it: the tab then reads "Close your text". */
  wide: boolean;
  showToolbar: boolean;
  outlined: boolean;
  /** Closes reader view. */
  onClose(): void;
  report?: ReadAloudReport;
  column?: React.Ref<ReaderColumnHandle>;
}

/** The own text's language: the reader's choice, else the text's detected language, else the device's. */
export function ownTextLanguage(record: OwnTextRecord): { lang: string; note?: LanguageNote } {
  if (record.lang) return { lang: record.lang };
  const detected = detectLang(record.text);
  if (detected) return { lang: detected.lang, note: detected.sure ? 'detected' : 'a guess' };
  return { lang: deviceLang() };
}

export function OwnText({ wide, showToolbar, outlined, onClose, report = NO_READ_ALOUD, column }: OwnTextProps) {
  const { settings, setOwnText } = useReaderView();
  const theme = themeOf(settings.theme);
  const userId = useReaderSelector(authSelectors.getUser).id;
  const [record, setRecord] = React.useState<OwnTextRecord>(() => readOwnText(userId));
  // Another user signed in: their own text (or an empty page), never the one before.
  const [writing, setWriting] = React.useState(true);
  const shownFor = React.useRef(userId);
  React.useEffect(() => {
    if (shownFor.current === userId) return;
    shownFor.current = userId;
    setRecord(readOwnText(userId));
    setWriting(true);
  }, [userId]);
  const empty = !record.text.trim();

  const change = (next: OwnTextRecord) => {
    // Clearing the text also forgets the language chosen for it.
    const kept = next.text.trim() ? next : { text: next.text };
    setRecord(kept);
    writeOwnText(userId, kept);
  };

  const editor = React.useRef<HTMLTextAreaElement>(null);
  const grow = () => {
    const area = editor.current;
    if (!area) return;
    area.style.height = 'auto';
    area.style.height = `${area.scrollHeight}px`;
  };
  React.useLayoutEffect(() => {
    if (!writing) return;
    grow();
    const area = editor.current;
    if (!area) return;
    area.focus();
    area.setSelectionRange(area.value.length, area.value.length);
  }, [writing]);

  const startReading = () => {
    if (!empty) setWriting(false);
  };
  const language = ownTextLanguage(record);
  const [ownReport, setOwnReport] = React.useState<ReadAloudReport>(report);
  const asked = useLanguageAsked({ ...ownReport, empty });
  const items = React.useMemo(() => (writing ? [] : ownTextItems(record.text)), [writing, record.text]);

  const writingView = (
    <div className="lmf-flex lmf-flex-col lmf-gap-3">
      <textarea
        ref={editor}
        aria-label="Your text"
        placeholder={OWN_TEXT_PLACEHOLDER}
        value={record.text}
        rows={6}
        className="lmf-w-full lmf-resize-none lmf-overflow-hidden lmf-rounded-md lmf-border lmf-bg-transparent lmf-p-3 lmf-outline-none focus:lmf-ring-2 focus:lmf-ring-primary"
        style={{ font: 'inherit', color: 'inherit', lineHeight: 'inherit', borderColor: theme.muted }}
        onChange={(event) => {
          change({ ...record, text: event.target.value });
          grow();
        }}
        onKeyDown={(event) => {
          if (event.key === 'Enter' && (event.ctrlKey || event.metaKey)) {
            event.preventDefault();
            startReading();
          }
        }}
      />
      <div className="lmf-flex lmf-flex-wrap lmf-items-center lmf-gap-3">
        <Button onClick={startReading} disabled={empty}>
          Done editing <span className="lmf-font-normal lmf-opacity-80">({isApple() ? '⌘ + Enter' : 'Ctrl + Enter'})</span>
        </Button>
      </div>
      <p className="lmf-text-sm" style={{ color: theme.muted }}>
        {OWN_TEXT_PRIVACY}
      </p>
    </div>
  );

  return (
    <div className="lmf-flex lmf-h-full lmf-min-w-0 lmf-flex-1" {...tourTarget('readerView.ownText')}>
      <ReaderColumn
        ref={column}
        name="own"
        items={items}
        pageKey={writing ? 'writing' : 'reading'}
        labelOf={String}
        columnLabel="Your text"
        regionLabel={writing ? 'Writing your text' : 'Reading your text'}
        above={
          !empty && asked ? (
            <div className="lmf-mb-4" style={{ color: theme.muted }}>
              <LanguageLabel whose="Your text's" lang={language.lang} note={language.note} colour={theme.muted} onChoose={(lang) => change({ ...record, lang })} />
            </div>
          ) : undefined
        }
        below={
          writing ? undefined : (
            <Button variant="outline" onClick={() => setWriting(true)}>
              Edit the text
            </Button>
          )
        }
        writing={writing ? writingView : undefined}
        onDoubleClick={() => setWriting(true)}
        closeLabel="Close Immersive Reader"
        onClose={onClose}
        showToolbar={showToolbar}
        outlined={outlined}
        className="lmf-flex-1"
        testId="reader-view-own-text"
        reading={{
          lang: language.lang,
          note: language.note,
          whose: 'Your text',
          correctLanguage: (lang) => change({ ...record, lang }),
          privately: true,
          onReport: setOwnReport,
        }}
        edge={() => <EdgeTab side="left" label={wide ? 'Close your text' : 'Back to the book'} onPress={() => setOwnText(false)} theme={theme} />}
      />
    </div>
  );
}
