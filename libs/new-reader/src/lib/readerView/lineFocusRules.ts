// Line focus's rules as plain arithmetic: where the probes go, which line holds the band, and the
// band's box around a line's character.

/** The band's spot starts this far down the text area. */
export const SPOT_SHARE = 0.25;
/** Another line must be nearer the spot by more than this share of a line to take the band. */
export const KEEP_MARGIN = 0.2;
/** Probes each side of the spot, half a line apart. */
export const PROBES_EACH_SIDE = 4;

/** The probes' heights on screen: the spot, then half-line steps above and below it, inside the text area. */
export function probeHeights(spot: number, lineHeight: number, areaTop: number, areaBottom: number): number[] {
  const heights = [spot];
  for (let step = 1; step <= PROBES_EACH_SIDE; step++) heights.push(spot - (step * lineHeight) / 2, spot + (step * lineHeight) / 2);
  return heights.filter((y) => y >= areaTop && y <= areaBottom);
}

export interface LineAt {
  /** The line's middle on screen. */
  middle: number;
}

/**
 * The line that holds the band: the current one, unless it has left the text area or another line is
 * nearer the spot by more than 0.2 of a line; then the line nearest the spot, if any was found.
 */
export function lineForBand<T extends LineAt>(current: T | undefined, found: readonly T[], spot: number, lineHeight: number, areaTop: number, areaBottom: number): T | undefined {
  const nearest = found.reduce<T | undefined>((best, line) => (!best || Math.abs(line.middle - spot) < Math.abs(best.middle - spot) ? line : best), undefined);
  const currentShown = current && current.middle >= areaTop && current.middle <= areaBottom;
  if (!currentShown) return nearest;
  if (nearest && Math.abs(nearest.middle - spot) < Math.abs(current.middle - spot) - KEEP_MARGIN * lineHeight) return nearest;
  return current;
}

/** The band around a character: at least a line high, centred on the character, in the flow's coordinates. */
export function bandAround(character: { top: number; height: number }, lineHeight: number, lineSpacing: number, flowTop: number): { top: number; height: number } {
  const height = Math.max(lineHeight, character.height * lineSpacing);
  return { top: character.top + character.height / 2 - flowTop - height / 2, height };
}
