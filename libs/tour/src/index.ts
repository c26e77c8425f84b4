// Guided tours: the engine (records, registry, planning, saved progress), finding and pointing at
// targets, the runner with its overlay, and the ways into the tours (help tab, tours list, offer).
export * from './records';
export * from './registry';
export * from './planning';
export * from './progress';
export * from './progressSync';
export * from './targets';
export * from './view';
export * from './showing';
export * from './placement';
export * from './hosts';
export { TourHostTable } from './hostRegistry';
export { HOST_WAIT_MS, TRAVEL_WAIT_MS, TARGET_WAIT_MS, PRESENT_TARGET_WAIT_MS } from './runner';
export { OVERLAY_RENDER_MARK } from './marks';
export { TourProvider, LIST_START_MS, type TourProviderProps } from './TourProvider';
export { TourOverlay, type TourOverlayProps } from './overlay/TourOverlay';
export { TourPaused, type TourPausedProps } from './overlay/TourPaused';
export { TOUR_END_HINT } from './overlay/TourCard';
export { EdgeTab, type EdgeTabProps } from './help/EdgeTab';
export { TourHelp, type PageTour, type TourHelpProps } from './help/TourHelp';
export { ToursList, type ToursListProps } from './help/ToursList';
export { TourOffer, NOT_NOW_KEY, type TourChoice, type TourOfferProps } from './help/TourOffer';
