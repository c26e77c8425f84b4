// The records that describe tours (areas, steps, pieces, tours), the steps one run plans to, the events a
// run reports and the saved record of what each user has seen. Pieces are the unit of progress; a tour
// chains pieces and may add a welcome card, a closing card and detours.

export type TourArea = 'library' | 'reader' | 'readerView';
export type TourPlatform = 'web' | 'android' | 'ios' | 'desktop';
export type TourWidth = 'phone' | 'tablet' | 'desktop';
export type TourSide = 'top' | 'bottom' | 'left' | 'right';

/** What the library page's host tells the tours. */
export interface LibraryTourFacts {
  clouds: number;
  books: number;
  /** The tour's book, when it is a PDF. */
  firstPdf?: { path: string; title: string };
}

/** What the reader's host tells the tours. */
export interface BookTourFacts {
  type: 'pdf' | 'epub' | 'other';
  version: string;
  hasOutline: boolean;
  readerViewOpen: boolean;
}

export interface TourContext {
  /** The signed-in user's role; "Student" marks a student. */
  role: string;
  /** Whether the user's module permissions name the module. */
  has(module: string): boolean;
  platform: TourPlatform;
  width: TourWidth;
  online: boolean;
  library?: LibraryTourFacts;
  book?: BookTourFacts;
}

/** The actions object an area's host registered; steps know what their own area offers. */
export type TourAreaActions = Record<string, unknown>;

/** What step actions receive. */
export interface TourHosts {
  /** Goes to the path; resolves after one animation frame or 100 ms, whichever comes first. */
  navigate(path: string): Promise<void>;
  area(area: TourArea): TourAreaActions | undefined;
  /** The area's actions once its host is registered, or none after 5,000 ms. */
  waitFor(area: TourArea): Promise<TourAreaActions | undefined>;
}

export type TourGate = (context: TourContext) => boolean;
export type TourBody = string | ((context: TourContext) => string);

/** One card. `T` narrows the target names to an area's own list. */
export interface TourStep<T extends string = string> {
  id: string;
  title: string;
  body: TourBody;
  /** None: a centred card. */
  target?: T;
  /** Looked for together with `target`. */
  fallbackTarget?: T;
  accept?: (element: Element, hosts: TourHosts) => boolean;
  placement?: TourSide;
  when?: TourGate;
  /** Opens what the step shows; failing passes the step over. */
  prepare?: (hosts: TourHosts) => void | Promise<unknown>;
  /** Undoes `prepare` when the run moves off the step. */
  leave?: (hosts: TourHosts) => void;
  /** How long to look for the target; 0 looks once. */
  waitMs?: number;
  /** "centre" shows the card centred when no target is found instead of passing the step over. */
  ifMissing?: 'centre';
  /** The page under the cut-out stays usable. */
  interactive?: boolean;
  /** The forward button reads "Skip": the step is meant to be done on the page. */
  skip?: boolean;
  /** Started while the step shows; `next` moves on once. Answers its clean-up. */
  advanceWhen?: (next: () => void, hosts: TourHosts) => () => void;
  advanceOn?: 'targetClick';
  /** Runs when the user goes forward from the step (it may navigate); the next step then travels. */
  onNext?: (hosts: TourHosts, context: TourContext) => void | Promise<unknown>;
}

export interface TourPiece<T extends string = string> {
  /** Area prefix and topic, dotted: "library.search". */
  id: string;
  /** Shown in the tours list. */
  title: string;
  area: TourArea;
  /** The area whose host must be on screen for the piece's gates and steps, when not `area`. */
  host?: TourArea;
  /** Where the area lives. */
  route?: string;
  /** Raising it makes the piece unseen again. */
  version: number;
  when?: TourGate;
  steps: ReadonlyArray<TourStep<T>>;
  /** Not offered on its own in the tours list. */
  unlisted?: boolean;
  /** Tidy-up when any run holding the piece ends or is replaced. */
  onTourEnd?: (hosts: TourHosts) => void;
}

export interface TourDetour {
  /** The button beside Next. */
  label: string;
  /** The small heading on the detour's cards. */
  title: string;
  /** Their own detours are ignored. */
  pieces: readonly TourEntry[];
}

export interface TourEntryObject {
  piece: string;
  /** The entry's own gate: the tour takes the user there. */
  when?: TourGate;
  /** The steps to take; they still run in the piece's own order. */
  steps?: readonly string[];
  /** Step id of the piece → the detour offered on that step. */
  detours?: Readonly<Record<string, TourDetour>>;
}

export type TourEntry = string | TourEntryObject;

export interface Tour {
  /** Never the id of a piece. */
  id: string;
  title: string;
  /** A line for the tours list. */
  description: string;
  intro?: TourStep;
  outro?: TourStep;
  pieces: readonly TourEntry[];
}

/** A piece as a run takes it: with the entry's gate, steps and detours. */
export interface PieceInRun {
  piece: TourPiece;
  when?: TourGate;
  steps?: readonly string[];
  detours?: Readonly<Record<string, TourDetour>>;
}

export interface PlannedStep {
  /** "intro:{id}", "{piece id}:{step id}", "outro:{id}"; a detour's steps "{offering key}>{own key}". */
  key: string;
  pieceId?: string;
  area?: TourArea;
  step: TourStep;
  /** The piece's gate, kept for steps whose gates wait until they come up. */
  pieceWhen?: TourGate;
  route?: string;
  /** The detour this step offers. */
  detour?: TourDetour;
  inDetour?: { from: string; detour: TourDetour };
}

export type TourEvent =
  | { type: 'started'; runId: string; steps: number }
  | { type: 'stepShown'; runId: string; step: string; index: number }
  | { type: 'finished'; runId: string }
  | { type: 'dismissed'; runId: string; step: string; index: number };

export interface TourPieceRecord {
  /** The piece version seen. */
  version: number;
  finished?: string;
  dismissed?: string;
}

export interface TourOfferAnswer {
  answer: 'started' | 'never';
  at: string;
}

export interface TourState {
  /** Piece id → record; an object without inherited keys. */
  pieces: Record<string, TourPieceRecord>;
  offer?: TourOfferAnswer;
}

/** The realm tag of the synced copy: the app state tagged exactly {realm: "TourState"}. */
export const TOUR_STATE_REALM = 'TourState';
