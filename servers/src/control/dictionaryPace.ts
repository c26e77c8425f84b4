// How the dictionary stand-in streams its answer, set by tests through POST /control/dictionary: the pause
// between chunks and, to try a stream broken part-way, the number of chunks after which the connection
// is cut. Scripted answers cannot stream, so this lives beside them.
export interface DictionaryPaceSettings {
  pauseMs: number;
  /** Cut the connection after this many chunks; null streams to the end. */
  breakAfter: number | null;
}

const DEFAULT_PACE: DictionaryPaceSettings = { pauseMs: 0, breakAfter: null };

export class DictionaryPace {
  private settings: DictionaryPaceSettings = { ...DEFAULT_PACE };

  get current(): DictionaryPaceSettings {
    return this.settings;
  }

  /** Takes the given members; anything else is refused with the reason. */
  set(body: { pauseMs?: unknown; breakAfter?: unknown }): string | undefined {
    const { pauseMs = DEFAULT_PACE.pauseMs, breakAfter = DEFAULT_PACE.breakAfter } = body;
    if (typeof pauseMs !== 'number' || !Number.isFinite(pauseMs) || pauseMs < 0 || pauseMs > 60_000) return 'pauseMs must be 0 to 60000';
    if (breakAfter !== null && (typeof breakAfter !== 'number' || !Number.isInteger(breakAfter) || breakAfter < 0)) return 'breakAfter must be a whole number or null';
    this.settings = { pauseMs, breakAfter };
    return undefined;
  }

  reset(): void {
    this.settings = { ...DEFAULT_PACE };
  }
}
