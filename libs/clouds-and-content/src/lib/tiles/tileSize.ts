import type { HomeSettings } from '@lumenleaf/state';

/** The page sets the tiles' width once, as this CSS variable, rather than each tile watching the screen. */
export const TILE_WIDTH_VARIABLE = '--lmf-tile-width';

/** A tile's width in rem by its size, wider on screens of at least 1024 px. */
export function tileWidthRem(size: HomeSettings['tileSize'], wide: boolean): number {
  if (size === 'small') return wide ? 7 : 5;
  if (size === 'large') return 11;
  return wide ? 9 : 7;
}
