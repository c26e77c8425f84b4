// Several items selected together, on one page: a dashed outline round each, and on the first item's page
// one bar with who can see them, Group when they are pen drawings that can be joined, and Delete. Each
// action is one undo step.
import * as React from 'react';
import { Group, Trash2 } from 'lucide-react';
import { grabRect } from '@lumenleaf/annotations';
import type { EnhancedAnnotation, PathAnnotation } from '@lumenleaf/data';
import { cn } from '@lumenleaf/design-system';
import { annotationsActions } from '@lumenleaf/state';
import { AudienceMenu } from '../notes/AudienceMenu';
import { KEEPS_SELECTION_ATTRIBUTE } from '../notes/PDFHighlightsRenderer';
import { audienceOptions, commonAudience, type Audience } from '../notes/audienceRules';
import { useReaderDispatch } from '../store/hooks';
import { useDrawingSession } from './DrawingSessionProvider';
import { canGroup, groupPaths } from './groupingRules';
import { unionRect } from './groupRules';
import { barButton, barFrame, keepFromPage } from './ItemBar';
import { ITEM_BAR_HEIGHT, multiBarPlacement, withAudience } from './itemBarRules';
import { useItemSharing } from './useItemSharing';
import { useMultiItems } from './useMultiItems';

export interface MultiSelectionProps {
  pageNumber: number;
  scale: number;
  pageWidth: number;
}

const frameOf = (item: EnhancedAnnotation) => grabRect(item.type, item.data.rect, item.data as { variant?: string });

export function MultiSelection({ pageNumber, scale, pageWidth }: MultiSelectionProps) {
  const session = useDrawingSession();
  const dispatch = useReaderDispatch();
  const sharing = useItemSharing();
  const items = useMultiItems();
  const onPage = items.filter((item) => item.location?.pageNumber === pageNumber);
  if (items.length < 2 || onPage.length === 0) return null;
  const count = items.length;
  const barHere = items[0]!.location?.pageNumber === pageNumber;
  const px = (rect: { x: number; y: number; width: number; height: number }) => ({ x: rect.x * scale, y: rect.y * scale, width: rect.width * scale, height: rect.height * scale });
  const union = unionRect(onPage.map((item) => px(frameOf(item))))!;
  const place = multiBarPlacement(union, pageWidth);
  const allOwn = items.every((item) => item.author === sharing.userId);
  const group = canGroup(items, sharing.userId);
  const audience = commonAudience(items, sharing.cloudId);

  const share = (next: Audience) => {
    const changes = session.multi
      .map((id) => withAudience(session.itemNow(id), next, sharing.cloudId, sharing.isStudent))
      .filter((record) => record !== undefined)
      .map((record) => ({ id: record.id, record }));
    if (changes.length) session.writeMany(changes);
  };
  const makeGroup = () => {
    const raw = session.multi.map((id) => session.itemNow(id)).filter((item): item is PathAnnotation => item?.type === 'Path' && !item.deleted);
    if (!canGroup(raw, sharing.userId).ok) return;
    const { kept, removed } = groupPaths(raw);
    session.writeMany([{ id: kept.id, record: kept }, ...removed.map((id) => ({ id, record: null }))]);
    session.setMulti([]);
    dispatch(annotationsActions.setSelectedAnnotation(kept.id));
  };
  const remove = () => {
    session.writeMany(session.multi.map((id) => ({ id, record: null })));
    session.setMulti([]);
  };

  return (
    <>
      {onPage.map((item) => {
        const frame = px(frameOf(item));
        return (
          <div
            key={item.id}
            aria-hidden
            data-multi-outline={item.id}
            className="lmf-pointer-events-none lmf-absolute lmf-z-[205] lmf-border lmf-border-dashed lmf-border-[hsl(var(--primary,209_100%_33%))]"
            style={{ left: frame.x, top: frame.y, width: frame.width, height: frame.height }}
          />
        );
      })}
      {barHere && (
        <div role="toolbar" aria-label={`${count} items selected`} className="lmf-absolute lmf-z-[210] lmf-flex lmf-flex-col lmf-items-end lmf-gap-1" style={{ top: place.top, right: pageWidth - place.right }} {...{ [KEEPS_SELECTION_ATTRIBUTE]: '' }} {...keepFromPage}>
          <div className={cn(barFrame, 'lmf-static')} style={{ height: ITEM_BAR_HEIGHT }}>
            <span className="lmf-px-1 lmf-text-xs lmf-font-bold">{`${count} selected`}</span>
            {allOwn && (
              <AudienceMenu value={audience} options={audienceOptions(sharing.cloudHasTeachers, audience === 'mixed' ? 'private' : audience, sharing.cloudId)} onChange={share} subject={`these ${count} items`} />
            )}
            {group.ok && (
              <button
                type="button"
                className={cn(barButton, 'lmf-w-auto lmf-gap-1 lmf-px-2 lmf-text-xs lmf-font-bold')}
                title={group.recolours ? 'Make them one drawing, in the first one’s colour and width' : 'Make them one drawing'}
                onClick={makeGroup}
              >
                <Group className="lmf-h-4 lmf-w-4" aria-hidden />
                Group
              </button>
            )}
            {(allOwn || sharing.isTrainer) && (
              <>
                <span role="separator" className="lmf-mx-0.5 lmf-h-5 lmf-w-px lmf-bg-slate-200" />
                <button type="button" className={barButton} aria-label={`Delete ${count} items`} title="Delete (Del)" onClick={remove}>
                  <Trash2 className="lmf-h-4 lmf-w-4" aria-hidden />
                </button>
              </>
            )}
          </div>
          {sharing.isStudent && allOwn && audience === 'class' && (
            <p className="lmf-rounded lmf-bg-white lmf-px-2 lmf-py-1 lmf-text-xs lmf-text-slate-600 lmf-shadow">Your teacher reviews these before the cloud sees them.</p>
          )}
        </div>
      )}
    </>
  );
}
