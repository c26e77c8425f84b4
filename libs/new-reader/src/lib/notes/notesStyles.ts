// One set of looks for every note screen (and the bookmark list and resource dialog): the primary colour
// marks what can be pressed, the notes accent only decorates. Class lists in the design system's prefix.

/** The accent as a CSS colour; outside the reader it falls back to the primary colour. */
export const accent = (alpha?: number) => `hsl(var(--notes-accent, var(--primary, 209 100% 33%))${alpha === undefined ? '' : ` / ${alpha}`})`;
export const primary = (alpha?: number) => `hsl(var(--primary, 209 100% 33%)${alpha === undefined ? '' : ` / ${alpha}`})`;

export const primaryButton =
  'lmf-inline-flex lmf-h-11 lmf-items-center lmf-justify-center lmf-rounded-lg lmf-px-4 lmf-font-bold lmf-text-white lmf-bg-[hsl(var(--primary,209_100%_33%))] hover:lmf-bg-[color-mix(in_srgb,hsl(var(--primary,209_100%_33%))_85%,black)] disabled:lmf-cursor-not-allowed disabled:lmf-bg-slate-400';
export const secondaryButtonBase = 'lmf-inline-flex lmf-items-center lmf-justify-center lmf-rounded-lg lmf-border lmf-border-[#cbd5e1] lmf-bg-white lmf-font-bold lmf-text-slate-800';
export const segmentTray = 'lmf-flex lmf-gap-1 lmf-rounded-[10px] lmf-bg-[#f1f5f9] lmf-p-[3px]';
export const segmentItem =
  'lmf-flex lmf-h-[34px] lmf-flex-1 lmf-items-center lmf-justify-center lmf-gap-1 lmf-rounded-lg lmf-border lmf-border-transparent lmf-text-[13px] lmf-font-bold lmf-text-slate-600 data-[on=true]:lmf-border-[#cbd5e1] data-[on=true]:lmf-bg-white data-[on=true]:lmf-shadow-sm data-[on=true]:lmf-text-[hsl(var(--primary,209_100%_33%))]';
export const eyebrow = 'lmf-text-xs lmf-font-bold lmf-uppercase lmf-tracking-[0.04em] lmf-text-[hsl(var(--notes-accent,var(--primary,209_100%_33%)))]';
export const postText = 'lmf-whitespace-pre-wrap lmf-break-all lmf-leading-[1.45]';
export const statusMessage = 'lmf-text-center lmf-text-slate-500';
export const bubble = 'lmf-rounded-[14px] lmf-px-3 lmf-py-2';
export const ownBubble = `${bubble} lmf-bg-[hsl(var(--notes-accent,var(--primary,209_100%_33%)))] lmf-text-white`;
export const otherBubble = `${bubble} lmf-bg-[#f1f5f9]`;
export const pill = 'lmf-inline-flex lmf-items-center lmf-rounded-full lmf-border lmf-px-2 lmf-text-xs lmf-font-bold';
export const pillTones = {
  todo: 'lmf-text-[#92400e] lmf-bg-[#fffbeb] lmf-border-[#fde68a]',
  more: 'lmf-text-[#991b1b] lmf-bg-[#fef2f2] lmf-border-[#fecaca]',
} as const;
export const textInput =
  'lmf-rounded-lg lmf-border lmf-border-[hsl(var(--notes-accent,var(--primary,209_100%_33%))/0.35)] lmf-bg-white focus:lmf-border-[hsl(var(--primary,209_100%_33%))] focus:lmf-outline-none focus:lmf-ring-[3px] focus:lmf-ring-[hsl(var(--primary,209_100%_33%)/0.2)]';
export const stripSurface = 'lmf-bg-[color-mix(in_srgb,hsl(var(--notes-accent,var(--primary,209_100%_33%)))_8%,white)]';
