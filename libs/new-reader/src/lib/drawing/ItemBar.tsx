// The bar on the selected item's corner: who can see it (only its author changes that, as the server
// takes it only from the author), Ungroup for a drawing of several strokes, Edit for images, clips and
// notes, and Delete, set apart and undoable, so it does not ask first. Every action is one undo step.
import * as React from 'react';
import { GraduationCap, Lock, Pencil, Trash2, Ungroup, Users } from 'lucide-react';
import { grabRect, HTMLAnnotationEditor, isAudioUrl, mediaRatioOf } from '@lumenleaf/annotations';
import { isPublisherOfBook, type EnhancedAnnotation, type HtmlAnnotation, type ImageAnnotation, type MediaAnnotation } from '@lumenleaf/data';
import { cn, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle } from '@lumenleaf/design-system';
import { annotationsActions, authSelectors, bookSelectors } from '@lumenleaf/state';
import { ReaderLayer } from '../frame/ReaderLayer';
import { AudienceMenu } from '../notes/AudienceMenu';
import { KEEPS_SELECTION_ATTRIBUTE } from '../notes/PDFHighlightsRenderer';
import { AUDIENCES, audienceOf, audienceOptions, type Audience } from '../notes/audienceRules';
import { readerSelectors, useReaderDispatch, useReaderSelector } from '../store/hooks';
import { useDrawingSession } from './DrawingSessionProvider';
import { canUngroup, ungroupPath } from './groupingRules';
import { itemBarPlacement, ITEM_BAR_HEIGHT, withAudience } from './itemBarRules';
import { rectForVariant } from './resourceRules';
import { ResourceForm, type ResourceValues } from './ResourceForm';
import { hasContentEditor, itemName } from './selectionRules';
import { useItemSharing } from './useItemSharing';
import { useWriteSelected } from './useWriteSelected';

export interface ItemBarProps {
  item: EnhancedAnnotation;
  /** CSS pixels per annotation unit. */
  scale: number;
  /** The page's width in CSS pixels. */
  pageWidth: number;
}

const ICONS: Record<Audience, typeof Lock> = { private: Lock, teachers: GraduationCap, class: Users };

export const barButton =
  'lmf-inline-flex lmf-h-7 lmf-w-7 lmf-items-center lmf-justify-center lmf-rounded-md lmf-text-[#1e293b] hover:lmf-bg-slate-100 focus-visible:lmf-outline-none focus-visible:lmf-ring-2 focus-visible:lmf-ring-[hsl(var(--primary,209_100%_33%))] [@media(pointer:coarse)]:lmf-h-10 [@media(pointer:coarse)]:lmf-w-10';
export const barFrame = 'lmf-absolute lmf-z-[210] lmf-flex lmf-items-center lmf-gap-0.5 lmf-rounded-lg lmf-border lmf-border-slate-200 lmf-bg-white lmf-p-1 lmf-shadow-md lmf-pointer-events-auto';
// Presses on a bar must not reach the page, which would deselect, nor the end of one the page's text
// selection watcher, which would take a selection left on the page as a new one and deselect too.
const stop = (event: React.SyntheticEvent) => event.stopPropagation();
export const keepFromPage = { onPointerDown: stop, onPointerUp: stop, onClick: stop };

export function AudienceChip({ audience }: { audience: Audience }) {
  const row = AUDIENCES.find((candidate) => candidate.value === audience)!;
  const Icon = ICONS[audience];
  return (
    <span className="lmf-inline-flex lmf-h-7 lmf-items-center lmf-gap-1 lmf-rounded-md lmf-bg-slate-100 lmf-px-2 lmf-text-xs lmf-text-slate-500" title={`${row.label}. Only the person who made it can change who sees it.`}>
      <span className="lmf-sr-only">Who can see it:</span>
      <Icon className="lmf-h-3.5 lmf-w-3.5" aria-hidden />
      {row.label}
    </span>
  );
}

export function ItemBar({ item, scale, pageWidth }: ItemBarProps) {
  const session = useDrawingSession();
  const dispatch = useReaderDispatch();
  const write = useWriteSelected();
  const sharing = useItemSharing();
  const [editing, setEditing] = React.useState(false);
  const name = itemName(item);
  const lower = name.toLowerCase();
  const own = item.author === sharing.userId;
  const audience = audienceOf(item, sharing.cloudId);
  const grab = grabRect(item.type, item.data.rect, item.data as { variant?: string });
  const place = itemBarPlacement({ x: grab.x * scale, y: grab.y * scale, width: grab.width * scale, height: grab.height * scale }, pageWidth);

  const share = (next: Audience) => {
    const changed = withAudience(session.itemNow(item.id), next, sharing.cloudId, sharing.isStudent);
    if (changed) session.writeExternal(changed.id, changed);
  };
  const ungroup = () => {
    if (item.type !== 'Path') return;
    const parts = ungroupPath(item);
    session.writeMany(parts.map((part) => ({ id: part.id, record: part })));
    dispatch(annotationsActions.setSelectedAnnotation(null));
    session.setMulti(parts.map((part) => part.id));
  };

  return (
    <div
      role="toolbar"
      aria-label={`${name} options`}
      className="lmf-absolute lmf-z-[210] lmf-flex lmf-flex-col lmf-items-end lmf-gap-1"
      style={{ top: place.top, ...('left' in place ? { left: place.left, alignItems: 'flex-start' } : { right: pageWidth - place.right }) }}
      data-item-bar={item.id}
      {...{ [KEEPS_SELECTION_ATTRIBUTE]: '' }}
      {...keepFromPage}
    >
      <div className={cn(barFrame, 'lmf-static')} style={{ height: ITEM_BAR_HEIGHT }}>
        {own ? (
          <AudienceMenu value={audience} options={audienceOptions(sharing.cloudHasTeachers, audience, sharing.cloudId)} onChange={share} subject={`this ${lower}`} />
        ) : (
          <AudienceChip audience={audience} />
        )}
        {own && canUngroup(item) && (
          <button type="button" className={barButton} aria-label="Ungroup: one drawing per stroke" title="Split into one drawing per stroke" onClick={ungroup}>
            <Ungroup className="lmf-h-4 lmf-w-4" aria-hidden />
          </button>
        )}
        {hasContentEditor(item) && (
          <button type="button" className={barButton} aria-label={`Edit ${lower}`} title="Edit" onClick={() => setEditing(true)}>
            <Pencil className="lmf-h-4 lmf-w-4" aria-hidden />
          </button>
        )}
        <span role="separator" className="lmf-mx-0.5 lmf-h-5 lmf-w-px lmf-bg-slate-200" />
        <button type="button" className={barButton} aria-label={`Delete ${lower}`} title="Delete (Del)" onClick={() => write(item.id, null)}>
          <Trash2 className="lmf-h-4 lmf-w-4" aria-hidden />
        </button>
      </div>
      {sharing.isStudent && own && audience === 'class' && (
        <p className="lmf-rounded lmf-bg-white lmf-px-2 lmf-py-1 lmf-text-xs lmf-text-slate-600 lmf-shadow">Your teacher reviews this before the cloud sees it.</p>
      )}
      {editing && <EditItemDialog item={item as ImageAnnotation | MediaAnnotation | HtmlAnnotation} title={`Edit ${lower}`} onClose={() => setEditing(false)} />}
    </div>
  );
}

function EditItemDialog({ item, title, onClose }: { item: ImageAnnotation | MediaAnnotation | HtmlAnnotation; title: string; onClose(): void }) {
  const session = useDrawingSession();
  const { bookId } = useReaderSelector(readerSelectors.getReaderData);
  const book = useReaderSelector((state) => bookSelectors.getBook(state, bookId));
  const scopeParams = useReaderSelector(authSelectors.getUserScopeParams);
  const publisher = isPublisherOfBook(book, scopeParams as Parameters<typeof isPublisherOfBook>[1]);

  const saveResource = (values: ResourceValues) => {
    if (item.type === 'HTML') return;
    let data = { ...item.data, url: values.url, description: values.description } as (ImageAnnotation | MediaAnnotation)['data'];
    if (item.type === 'Media') {
      const variant = values.variant ?? item.data.variant;
      const rect = item.data.rect;
      const switched = variant !== item.data.variant && rect;
      data = { ...data, variant, ...(switched ? { rect: rectForVariant(rect, variant, mediaRatioOf({ url: values.url }) ?? undefined, isAudioUrl(values.url)) } : {}) } as MediaAnnotation['data'];
    }
    const record = { ...item, options: values.options ?? item.options, data, clientUpdated: new Date().toISOString() } as ImageAnnotation | MediaAnnotation;
    session.writeExternal(record.id, record);
    onClose();
  };

  return (
    <ReaderLayer>
      <Dialog open onOpenChange={(open) => !open && onClose()}>
        <DialogContent portalled={false} className="lmf-max-h-[85vh] lmf-max-w-[32rem] lmf-overflow-y-auto">
          <DialogHeader>
            <DialogTitle>{title}</DialogTitle>
            <DialogDescription className="lmf-sr-only">Change what it shows.</DialogDescription>
          </DialogHeader>
          {item.type === 'HTML' ? (
            <HTMLAnnotationEditor
              annotation={item}
              submitLabel="Save"
              showPublisherOptions={publisher}
              onCancel={onClose}
              onChange={(record) => {
                session.writeExternal(record.id, { ...record, clientUpdated: new Date().toISOString() });
                onClose();
              }}
            />
          ) : (
            <ResourceForm item={item} submitLabel="Save" onSubmit={saveResource} onCancel={onClose} />
          )}
        </DialogContent>
      </Dialog>
    </ReaderLayer>
  );
}
