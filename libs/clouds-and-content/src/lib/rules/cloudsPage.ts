// The user's saved arrangement of the library, kept as the synced app state "CloudsPage": the order of
// the cards, the collapsed cards and whether My Content and My Purchases leave out items found elsewhere.
import type { AppState, SpecialCloudPosition } from '@lumenleaf/state';

export const CLOUDS_PAGE_REALM = 'CloudsPage';
export const CLOUDS_PAGE_LOAD_WAIT_MS = 4_000;

export interface CloudsPageState {
  cloudIds?: string[];
  collapsedCloudIds?: string[];
  /** Absent means true. */
  hideItemsInOtherClouds?: boolean;
}

function textsOnce(value: unknown): string[] | undefined {
  if (!Array.isArray(value)) return undefined;
  return [...new Set(value.filter((entry): entry is string => typeof entry === 'string'))];
}

/** The well-formed fields of whatever the server holds; anything else is dropped. */
export function parseCloudsPage(raw: unknown): CloudsPageState {
  if (typeof raw !== 'object' || raw === null || Array.isArray(raw)) return {};
  const record = raw as Record<string, unknown>;
  const parsed: CloudsPageState = {};
  const cloudIds = textsOnce(record.cloudIds);
  if (cloudIds?.length) parsed.cloudIds = cloudIds;
  const collapsed = textsOnce(record.collapsedCloudIds);
  if (collapsed) parsed.collapsedCloudIds = collapsed;
  if (typeof record.hideItemsInOtherClouds === 'boolean') parsed.hideItemsInOtherClouds = record.hideItemsInOtherClouds;
  return parsed;
}

/** The app state whose tags are exactly {realm: "CloudsPage"}. */
export function findCloudsPageRecord(appStates: readonly AppState[]): AppState | undefined {
  return appStates.find((appState) => {
    const keys = Object.keys(appState.tags ?? {});
    return keys.length === 1 && appState.tags.realm === CLOUDS_PAGE_REALM;
  });
}

export interface LoadFacts {
  /** The store holds this user's whole set of app states, or did so earlier on this visit. */
  loaded: boolean;
  /** The app-state load failed with nothing loaded before. */
  failed: boolean;
  waitedTooLong: boolean;
  /** A visit-only copy exists. */
  changedBeforeLoad: boolean;
}

export interface LoadDecision {
  show: boolean;
  save: boolean;
}

export function cloudsPageLoad(facts: LoadFacts): LoadDecision {
  return {
    show: facts.loaded || facts.failed || facts.waitedTooLong,
    save: facts.loaded && !facts.changedBeforeLoad,
  };
}

/** The latest layout with the changed fields replaced. */
export function mergeLayout(latest: CloudsPageState, change: Partial<CloudsPageState>): CloudsPageState {
  return { ...latest, ...change };
}

/** The ids to save for the cards on the page, then the saved ids of clouds not on the page now. */
function keepingOffPage(onPage: readonly string[], pageIds: ReadonlySet<string>, saved: readonly string[]): string[] {
  return [...onPage, ...saved.filter((id) => !pageIds.has(id))];
}

/**
 * The collapsed ids to save: the collapsed cards on the page in page order, then the previously saved
 * ids of clouds not on the page now, so a cloud hidden for the moment keeps its state.
 */
export function collapsedToSave(pageIds: readonly string[], collapsed: ReadonlySet<string>, saved: readonly string[] = []): string[] {
  return keepingOffPage(
    pageIds.filter((id) => collapsed.has(id)),
    new Set(pageIds),
    saved,
  );
}

/**
 * The order to save after a move: every card on the page in its new order, then the saved ids of clouds
 * not on the page now, so a cloud hidden for the moment (Hide Empty Clouds, a special cloud hidden) keeps
 * a place of its own in the order when it comes back.
 */
export function cloudIdsToSave(pageOrder: readonly string[], saved: readonly string[] = []): string[] {
  return keepingOffPage(pageOrder, new Set(pageOrder), saved);
}

/** A special cloud's position after its Hide switch: on hides it; off brings a hidden or unset one to the bottom. */
export function positionOf(hide: boolean, current: SpecialCloudPosition | string | undefined): SpecialCloudPosition | string {
  if (hide) return 'hide';
  return current === undefined || current === 'hide' ? 'bottom' : current;
}
