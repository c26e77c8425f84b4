// The page's registry of tour pieces and tours, filled once per page load by the application, and the
// rules every catalogue must satisfy. Registering an id again replaces the entry and keeps its place.
import type { Tour, TourEntry, TourPiece } from './records';

const pieces = new Map<string, TourPiece>();
const tours = new Map<string, Tour>();

export function registerTourPieces(list: readonly TourPiece[]): void {
  for (const piece of list) pieces.set(piece.id, piece);
}

export function registerTours(list: readonly Tour[]): void {
  for (const tour of list) tours.set(tour.id, tour);
}

export function getTourPiece(id: string): TourPiece | undefined {
  return pieces.get(id);
}

export function getTour(id: string): Tour | undefined {
  return tours.get(id);
}

/** In registration order. */
export function allTourPieces(): TourPiece[] {
  return [...pieces.values()];
}

export function allTours(): Tour[] {
  return [...tours.values()];
}

/** The piece id of an entry. */
export function entryPiece(entry: TourEntry): string {
  return typeof entry === 'string' ? entry : entry.piece;
}

/** The problems of a catalogue, in the registry's words; empty when all is well. */
export function checkTourRegistry(pieceList: readonly TourPiece[], tourList: readonly Tour[]): string[] {
  const problems: string[] = [];
  const byId = new Map<string, TourPiece>();
  for (const piece of pieceList) {
    if (byId.has(piece.id)) problems.push(`piece ${piece.id}: id used twice`);
    else byId.set(piece.id, piece);
    if (piece.steps.length === 0) problems.push(`piece ${piece.id}: no steps`);
    const stepIds = new Set<string>();
    for (const step of piece.steps) {
      if (stepIds.has(step.id)) problems.push(`piece ${piece.id}: step ${step.id} used twice`);
      stepIds.add(step.id);
    }
  }
  const tourIds = new Set<string>();
  for (const tour of tourList) {
    if (tourIds.has(tour.id)) problems.push(`tour ${tour.id}: id used twice`);
    tourIds.add(tour.id);
    if (byId.has(tour.id)) problems.push(`tour ${tour.id}: same id as a piece`);
    const check = (entry: TourEntry, withDetours: boolean) => {
      const id = entryPiece(entry);
      const piece = byId.get(id);
      if (!piece) {
        problems.push(`tour ${tour.id}: no piece ${id}`);
      } else if (typeof entry !== 'string') {
        const named = [...(entry.steps ?? []), ...Object.keys(entry.detours ?? {})];
        for (const step of new Set(named)) {
          if (!piece.steps.some((candidate) => candidate.id === step)) problems.push(`tour ${tour.id}: piece ${id} has no step ${step}`);
        }
      }
      if (withDetours && typeof entry !== 'string') {
        for (const detour of Object.values(entry.detours ?? {})) for (const inner of detour.pieces) check(inner, false);
      }
    };
    for (const entry of tour.pieces) check(entry, true);
  }
  // A detour offered on several steps is checked once for each; its problems are told once.
  return [...new Set(problems)];
}
