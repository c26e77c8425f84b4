// The sheet's cards, drawn only where they are on screen: the list scrolls with the sheet's body, and a
// card that opens its comments is measured again.
import { useVirtualizer } from '@tanstack/react-virtual';
import type { Annotation, AnnotationListControlActions } from '@lumenleaf/data';
import { ConnectedAnnotationItem, type ConnectedAnnotationItemProps } from './AnnotationItem';

const CARD_ESTIMATE_PX = 150;
export const NO_ANNOTATIONS_TEXT = 'No annotations currently available. Try adding in some annotations or adjusting your filters.';

export interface AnnotationListProps extends Pick<ConnectedAnnotationItemProps, 'onEdit' | 'onDelete'> {
  annotations: readonly Annotation[];
  onClick(annotation: Annotation): void;
  selectedAnnotationId?: string;
  annotationListControl?: AnnotationListControlActions;
  /** The scrolling element the list lies in. */
  outerRef: HTMLElement | null;
}

export function AnnotationList({ annotations, onClick, onEdit, onDelete, outerRef }: AnnotationListProps) {
  const list = useVirtualizer({
    count: annotations.length,
    getScrollElement: () => outerRef,
    estimateSize: () => CARD_ESTIMATE_PX,
    getItemKey: (index) => annotations[index]!.id,
    overscan: 4,
  });
  if (annotations.length === 0) return <p className="lmf-p-4 lmf-text-slate-600">{NO_ANNOTATIONS_TEXT}</p>;
  const visible = list.getVirtualItems();
  return (
    <div className="lmf-relative lmf-w-full" style={{ height: list.getTotalSize() }} data-older-list>
      <div className="lmf-absolute lmf-left-0 lmf-top-0 lmf-w-full" style={{ transform: `translateY(${visible[0]?.start ?? 0}px)` }}>
        {/* Each card lays out and paints on its own, so a scroll step redoes only the cards it brings in. */}
        {visible.map((item) => (
          <div key={item.key} data-index={item.index} ref={list.measureElement} style={{ contain: 'content' }}>
            <ConnectedAnnotationItem annotation={annotations[item.index]!} onClick={onClick} onEdit={onEdit} onDelete={onDelete} />
          </div>
        ))}
      </div>
    </div>
  );
}
