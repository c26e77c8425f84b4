// Which cards are collapsed: the saved set, followed whenever the saved list changes; each change saved
// outside reorder mode, where collapsing is only for moving cards and Done puts the set back as it was.
import { useCallback, useEffect, useRef, useState } from 'react';
import { collapsedToSave, type CloudsPageState } from '../rules/cloudsPage';

export interface CollapsedClouds {
  collapsed: ReadonlySet<string>;
  setOpen(id: string, open: boolean): void;
  /** Collapses every card on the page, or opens them all when every one is collapsed already. */
  toggleAll(): void;
  allCollapsed: boolean;
}

export function useCollapsedClouds(
  savedCollapsed: readonly string[] | undefined,
  pageIds: readonly string[],
  reordering: boolean,
  updateCloudsPage: (change: Partial<CloudsPageState>) => void,
): CollapsedClouds {
  const savedKey = JSON.stringify(savedCollapsed ?? []);
  const [collapsed, setCollapsed] = useState<ReadonlySet<string>>(() => new Set(savedCollapsed));
  useEffect(() => setCollapsed(new Set(JSON.parse(savedKey) as string[])), [savedKey]);

  const beforeReorder = useRef<ReadonlySet<string> | undefined>(undefined);
  useEffect(() => {
    if (reordering) {
      setCollapsed((now) => {
        beforeReorder.current = now;
        return now;
      });
    } else if (beforeReorder.current) {
      const restored = beforeReorder.current;
      beforeReorder.current = undefined;
      setCollapsed(restored);
    }
  }, [reordering]);

  const current = useRef(collapsed);
  current.current = collapsed;
  const apply = useCallback(
    (next: Set<string>) => {
      current.current = next;
      setCollapsed(next);
      if (!reordering) updateCloudsPage({ collapsedCloudIds: collapsedToSave(pageIds, next, JSON.parse(savedKey) as string[]) });
    },
    [reordering, updateCloudsPage, pageIds, savedKey],
  );

  const setOpen = useCallback(
    (id: string, open: boolean) => {
      if (current.current.has(id) !== open) return;
      const next = new Set(current.current);
      if (open) next.delete(id);
      else next.add(id);
      apply(next);
    },
    [apply],
  );

  const allCollapsed = pageIds.length > 0 && pageIds.every((id) => collapsed.has(id));
  const toggleAll = useCallback(() => {
    const every = pageIds.every((id) => current.current.has(id));
    const next = new Set(current.current);
    for (const id of pageIds) {
      if (every) next.delete(id);
      else next.add(id);
    }
    apply(next);
  }, [apply, pageIds]);

  return { collapsed, setOpen, toggleAll, allCollapsed };
}
