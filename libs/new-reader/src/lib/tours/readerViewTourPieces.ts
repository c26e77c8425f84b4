// The reader view's tour pieces (area "readerView", hosted by the reader): what Immersive Reader is, read
// aloud, translation, the grammar tools, its display settings and the own-text column. Each is for a PDF
// and a user with the "Immersive" module; steps inside it open it first and wait for its host.
import type { TourContext, TourHosts, TourPiece, TourStep } from '@lumenleaf/tour';
import type { ReaderViewPanel } from '../readerView/ReaderViewProvider';
import { readerHost } from './readerStepHelpers';
import type { ReaderViewTourTarget } from './readerViewTourTargets';

type ReaderViewStep = TourStep<ReaderViewTourTarget>;
type ReaderViewPiece = TourPiece<ReaderViewTourTarget>;

/** What the reader view offers the tours' steps (area "readerView"). */
export type ReaderViewTourHost = {
  openPanel(panel: ReaderViewPanel): void;
  closePanels(): void;
  openOwnText(): void;
  closeOwnText(): void;
  /** The read-aloud bar, paused and ready: nothing plays. */
  showReadAloudBar(): void;
  hideReadAloudBar(): void;
};

const readerViewUsable = (context: TourContext) => context.book?.type === 'pdf' && context.has('Immersive');

const showBars = (hosts: TourHosts) => readerHost(hosts).showToolbars();

async function openReaderView(hosts: TourHosts): Promise<ReaderViewTourHost> {
  readerHost(hosts).openReaderView();
  const host = (await hosts.waitFor('readerView')) as Partial<ReaderViewTourHost> | undefined;
  if (typeof host?.closePanels !== 'function') throw new Error('The reader view did not open');
  return host as ReaderViewTourHost;
}

const readerViewHost = (hosts: TourHosts) => hosts.area('readerView') as Partial<ReaderViewTourHost> | undefined;

const withPanelsClosed = async (hosts: TourHosts) => (await openReaderView(hosts)).closePanels();
const withPanel = (panel: ReaderViewPanel) => async (hosts: TourHosts) => (await openReaderView(hosts)).openPanel(panel);
const closePanels = (hosts: TourHosts) => readerViewHost(hosts)?.closePanels?.();
const closeOwnText = (hosts: TourHosts) => readerViewHost(hosts)?.closeOwnText?.();
const withOwnText = async (hosts: TourHosts) => (await openReaderView(hosts)).openOwnText();

// On a smaller screen the top bar is hidden inside the reader view: its button is then not there.
const buttonShows = (context: TourContext) => !(context.book?.readerViewOpen && context.width !== 'desktop');

const readerViewButton: ReaderViewStep = {
  id: 'button',
  target: 'reader.readerViewButton',
  fallbackTarget: 'reader.moreActions',
  title: 'Immersive Reader',
  placement: 'bottom',
  when: buttonShows,
  prepare: showBars,
  body: (c) =>
    c.width === 'phone'
      ? 'Select this to access Read Aloud, customise the background colour and fonts, or translate the page into 75 languages. On a phone, it’s in More actions (⋮), and switches between it and the book’s pages.'
      : 'Select this to access Read Aloud, customise the background colour and fonts, or translate the page into 75 languages. This button switches between it and the book’s pages.',
};

const piece = (id: string, title: string, steps: ReaderViewStep[], when = readerViewUsable, unlisted?: boolean): ReaderViewPiece => ({
  id,
  title,
  area: 'readerView',
  host: 'reader',
  version: 1,
  when,
  steps,
  ...(unlisted ? { unlisted } : {}),
});

const pieces: ReaderViewPiece[] = [
  piece('readerView.open', 'What Immersive Reader is', [
    readerViewButton,
    { id: 'pages', target: 'reader.pageNavigation', title: 'Page navigator', placement: 'top', prepare: openReaderView, body: 'The arrows and the page number still take you from page to page.' },
    {
      id: 'toolbar',
      target: 'readerView.toolbar',
      title: 'Available tools',
      placement: 'bottom',
      prepare: openReaderView,
      body: 'Here are Read Aloud, translation, the grammar tools and the display settings. The X takes you out again.',
    },
    { id: 'close', target: 'readerView.close', title: 'Exit Immersive Reader', placement: 'bottom', prepare: openReaderView, body: 'Select X to go back to the book’s pages.' },
  ]),
  piece(
    'readerView.readAloud',
    'Read aloud',
    [
      { id: 'read', target: 'readerView.readAloud', title: 'Read aloud', placement: 'bottom', prepare: withPanelsClosed, body: 'This reads the page aloud, highlighting each word as it goes, and carries on to the next page.' },
      {
        id: 'bar',
        target: 'readerView.readAloudBar',
        title: 'Customise Read Aloud',
        placement: 'top',
        prepare: async (hosts) => (await openReaderView(hosts)).showReadAloudBar(),
        leave: (hosts) => readerViewHost(hosts)?.hideReadAloudBar?.(),
        body: 'Pause, go back a sentence or skip forward, and choose the speed and the voice.',
      },
    ],
    (c) => readerViewUsable(c) && c.has('TTS'),
  ),
  piece(
    'readerView.translate',
    'Translate',
    [
      { id: 'button', target: 'readerView.translate', title: 'Translate', placement: 'bottom', prepare: withPanelsClosed, body: 'Use this to translate the page into another language. 75 languages are available.' },
      {
        id: 'panel',
        target: 'readerView.translatePanel',
        title: 'Choose a language',
        placement: 'left',
        prepare: withPanel('translate'),
        leave: closePanels,
        body: 'Pick a language to translate the whole page, and show the original again whenever you like. To translate a single paragraph, select it.',
      },
    ],
    (c) => readerViewUsable(c) && c.online,
  ),
  piece('readerView.grammar', 'Grammar tools', [
    { id: 'button', target: 'readerView.grammar', title: 'Grammar tools', placement: 'bottom', prepare: withPanelsClosed, body: 'Explore how the words on the page are used.' },
    {
      id: 'panel',
      target: 'readerView.grammarPanel',
      title: 'Syllables and parts of speech',
      placement: 'left',
      prepare: withPanel('grammar'),
      leave: closePanels,
      body: 'Divide words into syllables and highlight nouns, verbs, adjectives and adverbs. You can also show labels for each part of speech. Parts of speech are only available in English.',
    },
  ]),
  piece('readerView.display', 'Display settings', [
    { id: 'button', target: 'readerView.display', title: 'Display settings', placement: 'bottom', prepare: withPanelsClosed, body: 'Customise how the page looks.' },
    {
      id: 'panel',
      target: 'readerView.displayPanel',
      title: 'Customise',
      placement: 'left',
      prepare: withPanel('display'),
      leave: closePanels,
      body: 'Choose the font and the theme, the text size, the line spacing and the column width, turn on Line focus, or reset everything to the defaults.',
    },
  ]),
  piece('readerView.ownText', 'Write your own text', [
    {
      id: 'tab',
      target: 'readerView.ownTextTab',
      title: 'Write your own text',
      placement: 'left',
      prepare: async (hosts) => {
        const host = await openReaderView(hosts);
        host.closePanels();
        host.closeOwnText();
      },
      body: 'This tab opens a blank page to type or paste your own text, with all of Immersive Reader’s tools. Translation can turn text in another language into English.',
    },
    {
      id: 'beside',
      target: 'readerView.ownText',
      title: 'Your text',
      placement: 'left',
      when: (c) => c.width === 'desktop',
      prepare: withOwnText,
      leave: closeOwnText,
      body: 'Your text sits beside the book’s page. The tab on its edge closes it.',
    },
    {
      id: 'instead',
      target: 'readerView.ownText',
      title: 'Your text',
      when: (c) => c.width !== 'desktop',
      prepare: withOwnText,
      leave: closeOwnText,
      body: 'While it is open, your text takes the place of the book’s page. The tab takes you back.',
    },
  ]),
  piece(
    'readerView.whatsNew',
    'The new Immersive Reader',
    [
      {
        ...readerViewButton,
        title: 'Updated Immersive Reader',
        body: (c) =>
          `Select this to turn on Read Aloud, customise the background colour and fonts, or translate the page into 75 languages.${c.width === 'phone' ? ' On a phone, it’s in More actions (⋮).' : ''}`,
      },
    ],
    readerViewUsable,
    true,
  ),
];

/** In the order the tours list shows them. */
export const readerViewTourPieces: readonly TourPiece[] = pieces;
