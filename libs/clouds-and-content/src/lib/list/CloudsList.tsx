// The cards of the page, in page order, drawn only near the visible part of the clouds list (a library
// may hold hundreds of clouds). In reorder mode collapsed and empty cards can be moved up and down.
import { closestCenter, DndContext, MeasuringStrategy, type DragEndEvent, type UniqueIdentifier } from '@dnd-kit/core';
import { SortableContext, useSortable, verticalListSortingStrategy } from '@dnd-kit/sortable';
import { CSS } from '@dnd-kit/utilities';
import { useVirtualizer } from '@tanstack/react-virtual';
import { useEffect, useLayoutEffect, useMemo, useRef, useState, type RefObject } from 'react';
import { CloudCard, type CloudCardFacts, type CloudCardProps } from '../cards/CloudCard';
import { CLOUD_INSTRUCTIONS, cloudAnnouncements } from '../reorder/announcements';
import { alongVerticalAxis, useReorderSensors } from '../reorder/sensors';
import type { CloudWithBooks } from '../rules/specialClouds';
import { useMarkFirstPaint } from './firstPaint';

const CLOUD_DRAG_DISTANCE_PX = 4;
const CARD_GAP_PX = 16;
const HEADING_PX = 76;
// A card's padding and border on each side, the items' distance from the heading, and the gap between
// tiles: what the estimate of an open card's height needs besides the tiles themselves.
const CARD_SIDE_PX = 17;
const ITEMS_TOP_PX = 12;
const TILE_GAP_PX = 16;
const TILE_LINES_PX = 25;
const TILE_TITLE_PX = 41;
const REM_PX = 16;

/** What a user does to scroll the list, which ends the hold on a chosen card. */
const USER_SCROLL_EVENTS = ['wheel', 'touchstart', 'pointerdown', 'keydown'] as const;

/** Every element before `element` inside `container`, at each level up to it: what can push it down. */
function elementsAbove(element: Element, container: Element | null): Element[] {
  const found: Element[] = [];
  for (let node: Element | null = element; node && node !== container; node = node.parentElement) {
    for (let sibling = node.previousElementSibling; sibling; sibling = sibling.previousElementSibling) found.push(sibling);
  }
  return found;
}

export interface CloudsListProps extends Pick<CloudCardProps, 'settings' | 'online' | 'onOpenChange' | 'onEdit'> {
  clouds: CloudWithBooks[];
  facts: ReadonlyMap<string, CloudCardFacts>;
  collapsed: ReadonlySet<string>;
  /** Shown open without being saved (the tour's cloud while a tour asks for it). */
  forcedOpen?: string;
  reordering: boolean;
  onMoveCloud(moved: string, target: string): void;
  onOpenItem(cloud: CloudWithBooks): CloudCardProps['onOpenItem'];
  scrollElement: RefObject<HTMLElement | null>;
  /** Scrolls the card to the top of the list; a new `seq` asks again. */
  scrollTo?: { id: string; seq: number };
  /** Each tile's width, which the page sets. */
  tileWidthRem: number;
  tourCloudId?: string;
  tourBookId?: string;
}

interface RowProps {
  cloud: CloudWithBooks;
  card: Omit<CloudCardProps, 'cloud' | 'drag'>;
  movable: boolean;
}

const DROPPABLES_ALWAYS_MEASURED = { droppable: { strategy: MeasuringStrategy.Always } };

function SortableRow({ cloud, card, movable }: RowProps) {
  const { attributes, listeners, setNodeRef, transform, transition, isDragging } = useSortable({
    id: cloud.id,
    disabled: { draggable: !movable, droppable: false },
  });
  const drag = {
    ref: setNodeRef,
    style: { transform: CSS.Translate.toString(transform), transition, zIndex: isDragging ? 20 : undefined, position: 'relative' as const },
    handle: movable ? { ...attributes, ...listeners } : undefined,
  };
  return <CloudCard cloud={cloud} drag={drag} {...card} />;
}

export function CloudsList(props: CloudsListProps) {
  const { clouds, facts, collapsed, forcedOpen, reordering, onMoveCloud, scrollElement, scrollTo, settings } = props;
  const list = useRef<HTMLDivElement>(null);
  useMarkFirstPaint();
  const [margin, setMargin] = useState(0);
  const [width, setWidth] = useState(0);
  // What stands above the list (the loading band, the heading, the hint) moves it, and its width decides
  // how many tiles make a row. Both are measured whenever something up there or the block holding the
  // list changes size, after layout, never in a render: a forced layout on each scroll frame costs more
  // than the frame has.
  useLayoutEffect(() => {
    const element = list.current;
    const block = element?.parentElement;
    if (!element || !block) return;
    const measure = () => {
      setMargin(element.offsetTop);
      setWidth(element.clientWidth);
    };
    measure();
    if (typeof ResizeObserver !== 'function') return;
    const observer = new ResizeObserver(measure);
    for (const above of elementsAbove(element, scrollElement.current ?? element.offsetParent)) observer.observe(above);
    observer.observe(block);
    return () => observer.disconnect();
  }, [scrollElement]);

  // A card's height before it is drawn, as near as can be known, so the list moves little as cards come in.
  const tileWidth = props.tileWidthRem * REM_PX;
  const tileHeight = (tileWidth * 4) / 3 + TILE_LINES_PX + (settings.hideTitle ? 0 : TILE_TITLE_PX);
  const perRow = Math.max(1, Math.floor((width - 2 * CARD_SIDE_PX + TILE_GAP_PX) / (tileWidth + TILE_GAP_PX)));

  const isOpen = (cloud: CloudWithBooks) => cloud.id === forcedOpen || !collapsed.has(cloud.id);
  const virtualizer = useVirtualizer({
    count: clouds.length,
    getScrollElement: () => scrollElement.current,
    getItemKey: (index) => clouds[index]!.id,
    estimateSize: (index) => {
      const cloud = clouds[index]!;
      const items = facts.get(cloud.id)?.items.length ?? 0;
      if (!isOpen(cloud) || items === 0) return HEADING_PX + CARD_GAP_PX;
      const rows = settings.layout === 'list' ? 1 : Math.ceil(items / perRow);
      return HEADING_PX + ITEMS_TOP_PX + rows * tileHeight + (rows - 1) * TILE_GAP_PX + CARD_GAP_PX;
    },
    overscan: 3,
    scrollMargin: margin,
  });

  // A chosen card comes to the top and stays there while the layout settles (cards measured as they come
  // in, the loading band closing above the list), until the user scrolls by themselves.
  const pinned = useRef<string | undefined>(undefined);
  const aim = (id: string) => {
    const index = clouds.findIndex((cloud) => cloud.id === id);
    if (index >= 0) virtualizer.scrollToIndex(index, { align: 'start', behavior: 'smooth' });
  };
  useEffect(() => {
    if (!scrollTo) return;
    pinned.current = scrollTo.id;
    aim(scrollTo.id);
    // Only a new request scrolls.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [scrollTo?.seq]);
  useEffect(() => {
    if (pinned.current) aim(pinned.current);
    // The virtualizer's own aim follows the cards' sizes; a move of the whole list needs a new one.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [margin]);
  useEffect(() => {
    const element = scrollElement.current;
    if (!element) return;
    const release = () => (pinned.current = undefined);
    for (const type of USER_SCROLL_EVENTS) element.addEventListener(type, release, { passive: true });
    return () => {
      for (const type of USER_SCROLL_EVENTS) element.removeEventListener(type, release);
    };
  }, [scrollElement]);

  const ids = useMemo(() => clouds.map((cloud) => cloud.id), [clouds]);
  const order = useRef(ids);
  order.current = ids;
  const names = useMemo(() => new Map(clouds.map((cloud) => [cloud.id, facts.get(cloud.id)?.name ?? cloud.name])), [clouds, facts]);
  const announcements = useMemo(() => cloudAnnouncements({ ids: () => order.current, nameOf: (id: UniqueIdentifier) => names.get(String(id)) }), [names]);
  const sensors = useReorderSensors(CLOUD_DRAG_DISTANCE_PX);
  const onDragEnd = ({ active, over }: DragEndEvent) => {
    if (over && active.id !== over.id) onMoveCloud(String(active.id), String(over.id));
  };

  const rows = (
    <div ref={list} role="list" aria-label="Clouds" style={{ height: virtualizer.getTotalSize(), position: 'relative' }}>
      {virtualizer.getVirtualItems().map((row) => {
        const cloud = clouds[row.index]!;
        const cardFacts = facts.get(cloud.id)!;
        const open = isOpen(cloud);
        const empty = cardFacts.items.length + cardFacts.counts.assessments === 0;
        const card = {
          facts: cardFacts,
          open,
          onOpenChange: props.onOpenChange,
          onEdit: props.onEdit,
          reordering,
          settings,
          online: props.online,
          onOpenItem: props.onOpenItem(cloud),
          tourCloud: cloud.id === props.tourCloudId,
          tourBookId: cloud.id === props.tourCloudId ? props.tourBookId : undefined,
        };
        return (
          <div
            key={row.key}
            role="listitem"
            data-index={row.index}
            ref={virtualizer.measureElement}
            style={{ position: 'absolute', top: 0, left: 0, width: '100%', transform: `translateY(${row.start - margin}px)`, paddingBottom: CARD_GAP_PX, contain: 'layout style' }}
          >
            {reordering ? <SortableRow cloud={cloud} card={card} movable={!open || empty} /> : <CloudCard cloud={cloud} {...card} />}
          </div>
        );
      })}
    </div>
  );
  if (!reordering) return rows;
  return (
    <DndContext
      sensors={sensors}
      // Rows settle into their places as the virtualizer measures them, which may come after a drag has
      // started: a move judged on the places measured at the start could pass over a card.
      measuring={DROPPABLES_ALWAYS_MEASURED}
      collisionDetection={closestCenter}
      modifiers={[alongVerticalAxis]}
      accessibility={{ announcements, screenReaderInstructions: CLOUD_INSTRUCTIONS }}
      onDragEnd={onDragEnd}
    >
      <SortableContext items={ids} strategy={verticalListSortingStrategy}>
        {rows}
      </SortableContext>
    </DndContext>
  );
}
