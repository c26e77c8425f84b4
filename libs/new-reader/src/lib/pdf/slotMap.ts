// Slots are the positions of the page strip, from 1. Without an open comment strip slot n is page n; with
// the strip of page T open, slot T + 1 is the strip and every later page moves one slot on.

export type SlotInfo = { type: 'page'; pageNumber: number } | { type: 'thread'; pageNumber: number };

export interface SlotMap {
  numSlots: number;
  /** The page whose comment strip is open, when one is. */
  threadPage?: number;
  slotOfPage(page: number): number;
  slotOfThread(): number | undefined;
  slotInfo(slot: number): SlotInfo | undefined;
  /** The page a slot belongs to (the strip counts as its page), clamped to the book. */
  pageOfSlot(slot: number): number;
}

export function buildSlotMap(pageCount: number, threadPage?: number | null): SlotMap {
  const open = typeof threadPage === 'number' && Number.isInteger(threadPage) && threadPage >= 1 && threadPage <= pageCount;
  const thread = open ? threadPage : undefined;
  const clamp = (page: number) => Math.min(Math.max(page, 1), Math.max(pageCount, 1));

  const slotInfo = (slot: number): SlotInfo | undefined => {
    if (thread !== undefined && slot === thread + 1) return { type: 'thread', pageNumber: thread };
    const page = thread !== undefined && slot > thread + 1 ? slot - 1 : slot;
    return page >= 1 && page <= pageCount ? { type: 'page', pageNumber: page } : undefined;
  };

  return {
    numSlots: pageCount + (thread !== undefined ? 1 : 0),
    threadPage: thread,
    slotOfPage: (page) => (thread !== undefined && thread < page ? page + 1 : page),
    slotOfThread: () => (thread !== undefined ? thread + 1 : undefined),
    slotInfo,
    pageOfSlot: (slot) => clamp(slotInfo(slot)?.pageNumber ?? slot),
  };
}

/**
 * The slots to render around the current one, in the order their pages are fetched: the current slot,
 * then one after, one before, two after, two before, and so on, inside 1..numSlots.
 */
export function bufferedSlots(current: number, bufferSize: number, numSlots: number): number[] {
  const slots: number[] = [];
  const inRange = (slot: number) => slot >= 1 && slot <= numSlots;
  if (inRange(current)) slots.push(current);
  for (let step = 1; step <= bufferSize; step++) {
    if (inRange(current + step)) slots.push(current + step);
    if (inRange(current - step)) slots.push(current - step);
  }
  return slots;
}
