// The name of the mark the tour overlay leaves at each render, read by the tours' benchmark; the runner
// clears them at each start, so they never outgrow one run.
export const OVERLAY_RENDER_MARK = 'lmf-tour-overlay-render';
