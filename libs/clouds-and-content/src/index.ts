// The library and clouds: the library page with its top bar, saved layout and reorder mode, and the
// rules behind them.
export { ConnectedCloudsAndContent, type ConnectedCloudsAndContentProps } from './lib/page/ConnectedCloudsAndContent';
export { useCloudsAndContentActions, type CloudsAndContentActions } from './lib/page/CloudsAndContentActions';
export { CLOUDS_PAGE_LOAD_WAIT_MS, CLOUDS_PAGE_REALM, parseCloudsPage, type CloudsPageState } from './lib/rules/cloudsPage';
export { applyCloudOrder, groupFilterSortClouds, moveCloud } from './lib/rules/ordering';
export { canChangeBookOrder } from './lib/rules/cardFacts';
export { cloudDisplayName, MY_CONTENT_ID, INTERACTIVE_LOGINS_ID, type CloudWithBooks } from './lib/rules/specialClouds';
export { contentUrlOf, getImage, isBookAvailable } from './lib/rules/tileFacts';
export { libraryTourChoices, libraryTourPieces, type LibraryTourHost } from './lib/tours/libraryTourPieces';
export { libraryTourTargets, type LibraryTourTarget } from './lib/tours/libraryTourTargets';
