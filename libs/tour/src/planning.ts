// Planning a run: a tour (or one piece) turned into the steps one user will see, worked out before the
// first card so that the progress count is right from the start; detours put into and taken out of a
// run; where a card stands in its detour and in the run; which pieces a move finishes.
import type { PieceInRun, PlannedStep, TourArea, TourContext, TourEntry, TourGate, TourPiece, TourStep, Tour } from './records';
import { entryPiece } from './registry';

export interface PlanOptions {
  /** Whether the area's host is off screen as the run starts. */
  elsewhere?: (area: TourArea) => boolean;
}

/** An absent gate passes; a gate that throws counts as false. */
export function gatePasses(gate: TourGate | undefined, context: TourContext): boolean {
  if (!gate) return true;
  try {
    return gate(context) === true;
  } catch {
    return false;
  }
}

/** The step with its body worked out from the context (a throwing body gives an empty one). */
export function resolveStep(step: TourStep, context: TourContext): TourStep {
  if (typeof step.body !== 'function') return step;
  let body = '';
  try {
    body = String(step.body(context));
  } catch {
    // an empty body
  }
  return { ...step, body };
}

/** The entries whose piece is registered, as the planner takes them. */
export function piecesInRun(entries: readonly TourEntry[], find: (id: string) => TourPiece | undefined): PieceInRun[] {
  return entries.flatMap((entry): PieceInRun[] => {
    const piece = find(entryPiece(entry));
    if (!piece) return [];
    return typeof entry === 'string' ? [{ piece }] : [{ piece, when: entry.when, steps: entry.steps, detours: entry.detours }];
  });
}

export function planRun(pieces: readonly PieceInRun[], context: TourContext, tour?: Tour, options: PlanOptions = {}): PlannedStep[] {
  const fromPieces: PlannedStep[] = [];
  for (const { piece, when, steps, detours } of pieces) {
    if (!gatePasses(when, context)) continue;
    const area = piece.host ?? piece.area;
    // A piece the tour takes the user to is judged when each of its steps comes up, with its area's facts.
    const later = when !== undefined && options.elsewhere?.(area) === true;
    if (!later && !gatePasses(piece.when, context)) continue;
    for (const step of piece.steps) {
      if (steps && !steps.includes(step.id)) continue;
      if (!later && !gatePasses(step.when, context)) continue;
      const planned: PlannedStep = { key: `${piece.id}:${step.id}`, pieceId: piece.id, area, step: later ? step : resolveStep(step, context) };
      if (later && piece.when) planned.pieceWhen = piece.when;
      if (piece.route !== undefined) planned.route = piece.route;
      const detour = detours?.[step.id];
      if (detour) planned.detour = detour;
      fromPieces.push(planned);
    }
  }
  // An intro or an outro is never shown alone.
  if (fromPieces.length === 0) return [];
  const plan: PlannedStep[] = [];
  if (tour?.intro && gatePasses(tour.intro.when, context)) plan.push({ key: `intro:${tour.intro.id}`, step: resolveStep(tour.intro, context) });
  plan.push(...fromPieces);
  // The outro's body is worked out when it shows: the run may have moved by then.
  if (tour?.outro && gatePasses(tour.outro.when, context)) plan.push({ key: `outro:${tour.outro.id}`, step: tour.outro });
  return plan;
}

/** The steps of the detour `from` offers, to go in after it; empty when it offers none. */
export function planDetour(from: PlannedStep, find: (id: string) => TourPiece | undefined, context: TourContext, options: PlanOptions = {}): PlannedStep[] {
  const detour = from.detour;
  if (!detour) return [];
  const pieces = piecesInRun(detour.pieces, find).map(({ detours: _ignored, ...piece }) => piece);
  return planRun(pieces, context, undefined, options).map((step) => {
    const { detour: _none, ...own } = step;
    return { ...own, key: `${from.key}>${step.key}`, inDetour: { from: from.key, detour } };
  });
}

/** The index after the detour steps that follow step `index`. */
function afterDetour(steps: readonly PlannedStep[], index: number): number {
  const from = steps[index]?.key;
  let end = index + 1;
  while (from !== undefined && end < steps.length && steps[end]!.inDetour?.from === from) end++;
  return end;
}

/** The run with the detour's steps after step `index`, in place of any copy taken before. */
export function withDetour(steps: readonly PlannedStep[], index: number, detour: readonly PlannedStep[]): PlannedStep[] {
  return [...steps.slice(0, index + 1), ...detour, ...steps.slice(afterDetour(steps, index))];
}

/** The run without the detour steps after step `index`; the same list when there are none. */
export function withoutDetour(steps: readonly PlannedStep[], index: number): readonly PlannedStep[] {
  const end = afterDetour(steps, index);
  return end === index + 1 ? steps : [...steps.slice(0, index + 1), ...steps.slice(end)];
}

export interface DetourPlace {
  /** From 0. */
  index: number;
  count: number;
  title: string;
}

/** Where step `index` stands in its detour, steps passed over left out; none outside a detour. */
export function detourPlace(steps: readonly PlannedStep[], index: number, skipped: readonly number[]): DetourPlace | undefined {
  const inDetour = steps[index]?.inDetour;
  if (!inDetour) return undefined;
  let first = index;
  while (first > 0 && steps[first - 1]!.inDetour?.from === inDetour.from) first--;
  let last = index;
  while (last + 1 < steps.length && steps[last + 1]!.inDetour?.from === inDetour.from) last++;
  const passed = (from: number, to: number) => skipped.filter((at) => at >= from && at <= to).length;
  return { index: index - first - passed(first, index - 1), count: last - first + 1 - passed(first, last), title: inDetour.detour.title };
}

/** The run's progress as its card shows it: the steps before this one and in all, detours and steps passed over left out. */
export function runProgress(steps: readonly PlannedStep[], index: number, skipped: readonly number[]): { index: number; count: number } {
  const counted = (at: number) => !steps[at]!.inDetour && !skipped.includes(at);
  let before = 0;
  let count = 0;
  steps.forEach((_, at) => {
    if (!counted(at)) return;
    count++;
    if (at < index) before++;
  });
  return { index: before, count };
}

/** The piece a move finishes: only a move forward out of a piece into another, or off the end. */
export function piecesFinishedByMove(steps: readonly PlannedStep[], from: number, to: number): string[] {
  const pieceId = steps[from]?.pieceId;
  if (pieceId === undefined || to <= from) return [];
  return steps[to]?.pieceId === pieceId ? [] : [pieceId];
}
