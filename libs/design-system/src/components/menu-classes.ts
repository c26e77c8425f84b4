// Classes shared by the dropdown menu and the menubar, whose parts have the same look.

export const menuContentClasses =
  'lmf-z-50 lmf-overflow-hidden lmf-rounded-md lmf-border lmf-bg-popover lmf-p-1 lmf-text-popover-foreground lmf-shadow-md data-[state=open]:lmf-animate-in data-[state=closed]:lmf-animate-out data-[state=closed]:lmf-fade-out-0 data-[state=open]:lmf-fade-in-0 data-[state=closed]:lmf-zoom-out-95 data-[state=open]:lmf-zoom-in-95 data-[side=bottom]:lmf-slide-in-from-top-2 data-[side=left]:lmf-slide-in-from-right-2 data-[side=right]:lmf-slide-in-from-left-2 data-[side=top]:lmf-slide-in-from-bottom-2';

export const menuItemClasses =
  'lmf-relative lmf-flex lmf-cursor-default lmf-select-none lmf-items-center lmf-gap-2 lmf-rounded-sm lmf-px-2 lmf-py-1.5 lmf-text-sm lmf-outline-none lmf-transition-colors focus:lmf-bg-light focus:lmf-text-light-foreground data-[disabled]:lmf-pointer-events-none data-[disabled]:lmf-opacity-50';

export const menuMarkedItemClasses =
  'lmf-relative lmf-flex lmf-cursor-default lmf-select-none lmf-items-center lmf-rounded-sm lmf-py-1.5 lmf-pl-8 lmf-pr-2 lmf-text-sm lmf-outline-none lmf-transition-colors focus:lmf-bg-light focus:lmf-text-light-foreground data-[disabled]:lmf-pointer-events-none data-[disabled]:lmf-opacity-50';

export const menuMarkClasses =
  'lmf-absolute lmf-left-2 lmf-flex lmf-h-3.5 lmf-w-3.5 lmf-items-center lmf-justify-center';

export const menuSubTriggerClasses =
  'lmf-flex lmf-cursor-default lmf-select-none lmf-items-center lmf-rounded-sm lmf-px-2 lmf-py-1.5 lmf-text-sm lmf-outline-none focus:lmf-bg-light data-[state=open]:lmf-bg-light';

export const menuLabelClasses = 'lmf-px-2 lmf-py-1.5 lmf-text-sm lmf-font-semibold';

export const menuSeparatorClasses = '-lmf-mx-1 lmf-my-1 lmf-h-px lmf-bg-muted';

export const menuShortcutClasses = 'lmf-ml-auto lmf-text-xs lmf-tracking-widest lmf-opacity-60';

/** Two rem of left room, lining an item up with marked items. */
export const insetClass = 'lmf-pl-8';
