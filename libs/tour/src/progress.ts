// What a user has seen of the tours, piece by piece, and their answer to the first-visit offer: merging
// two copies (the later mark of each piece wins), marking, checking whatever storage or the server hands
// back, and the copy kept on this device under "lumenleaf.tours.<userId>".
import type { TourOfferAnswer, TourPieceRecord, TourState } from './records';

const LONGEST_DATE = 40;

/** A map of pieces without inherited keys, so an id such as "__proto__" is just an id. */
function pieceMap(): Record<string, TourPieceRecord> {
  return Object.create(null) as Record<string, TourPieceRecord>;
}

export function emptyTourState(): TourState {
  return { pieces: pieceMap() };
}

/** The later, by text order, of the record's two dates; "" when it has neither. */
function latest(record: TourPieceRecord): string {
  const finished = record.finished ?? '';
  const dismissed = record.dismissed ?? '';
  return finished > dismissed ? finished : dismissed;
}

/** Each piece's record with the later mark, and the later offer answer; on a tie the first copy's stays. */
export function mergeTourStates(a: TourState | undefined, b: TourState | undefined): TourState {
  const merged = emptyTourState();
  for (const state of [a, b]) {
    if (!state) continue;
    for (const [id, record] of Object.entries(state.pieces ?? {})) {
      const held = merged.pieces[id];
      if (!held || latest(record) > latest(held)) merged.pieces[id] = record;
    }
    if (state.offer && (!merged.offer || state.offer.at > merged.offer.at)) merged.offer = state.offer;
  }
  return merged;
}

function stateText(state: TourState | undefined): string {
  const pieces = Object.entries(state?.pieces ?? {}).sort(([x], [y]) => (x < y ? -1 : x > y ? 1 : 0));
  return JSON.stringify({ pieces, offer: state?.offer ?? null });
}

export function sameTourState(a: TourState | undefined, b: TourState | undefined): boolean {
  return stateText(a) === stateText(b);
}

/** The piece was finished or dismissed at this version or a later one. */
export function hasSeenPiece(state: TourState, pieceId: string, version: number): boolean {
  const record = Object.hasOwn(state.pieces, pieceId) ? state.pieces[pieceId] : undefined;
  return !!record && record.version >= version && (record.finished !== undefined || record.dismissed !== undefined);
}

/** The state with the piece marked; a replay closed early leaves a piece finished at this version or later as it was. */
export function markPiece(state: TourState, pieceId: string, version: number, how: 'finished' | 'dismissed', at = new Date().toISOString()): TourState {
  const held = Object.hasOwn(state.pieces, pieceId) ? state.pieces[pieceId] : undefined;
  if (how === 'dismissed' && held?.finished !== undefined && held.version >= version) return state;
  const pieces = Object.assign(pieceMap(), state.pieces);
  pieces[pieceId] = { version, [how]: at };
  return { ...state, pieces };
}

const isRecord = (value: unknown): value is Record<string, unknown> => typeof value === 'object' && value !== null && !Array.isArray(value);
const isDate = (value: unknown): value is string => typeof value === 'string' && value.length <= LONGEST_DATE;

/** The well-formed part of a stored or synced state; none unless its `pieces` is an object. */
export function parseTourState(value: unknown): TourState | undefined {
  if (!isRecord(value) || !isRecord(value.pieces)) return undefined;
  const state = emptyTourState();
  for (const [id, raw] of Object.entries(value.pieces)) {
    if (!isRecord(raw) || typeof raw.version !== 'number' || !Number.isFinite(raw.version)) continue;
    const record: TourPieceRecord = { version: raw.version };
    if (isDate(raw.finished)) record.finished = raw.finished;
    if (isDate(raw.dismissed)) record.dismissed = raw.dismissed;
    state.pieces[id] = record;
  }
  const offer = value.offer;
  if (isRecord(offer) && (offer.answer === 'started' || offer.answer === 'never') && isDate(offer.at)) {
    state.offer = { answer: offer.answer, at: offer.at } satisfies TourOfferAnswer;
  }
  return state;
}

const deviceKey = (userId: string) => `lumenleaf.tours.${userId}`;

/** This device's copy of the user's state; none when absent, unreadable or not a state. */
export function readLocalTourState(userId: string): TourState | undefined {
  try {
    const text = localStorage.getItem(deviceKey(userId));
    return text === null ? undefined : parseTourState(JSON.parse(text));
  } catch {
    return undefined;
  }
}

/** A write that fails (private mode, a full quota) is left: the state in memory and the synced copy carry on. */
export function writeLocalTourState(userId: string, state: TourState): void {
  try {
    localStorage.setItem(deviceKey(userId), JSON.stringify(state));
  } catch {
    // ignored
  }
}
