// A cloud's card: its heading (the toggle with the name and the summary line, "To review" for its admins,
// the view switch of a teacher's class progress, Add content and the actions menu) and, while open, its assessments and items
// or the class progress view. In reorder mode a collapsed or empty card can be picked up by the tab on its left.
import { useMediaQuery } from '@lumenleaf/common';
import { Button, cn } from '@lumenleaf/design-system';
import { setNotesReviewOpen } from '@lumenleaf/notifications';
import type { Book, HomeSettings } from '@lumenleaf/state';
import { tourTarget } from '@lumenleaf/tour';
import { ListIcon } from '../icons/ListIcon';
import { memo, useEffect, useState, type CSSProperties, type HTMLAttributes, type Ref } from 'react';
import { AssessmentsSection } from '../assessments/AssessmentsSection';
import { TeacherOverview } from '../assessments/TeacherOverview';
import { useAssessmentViewer } from '../assessments/viewer';
import { emptyCardText, studentsText, summaryLine, toReviewName, type AssessmentCounts } from '../rules/cardFacts';
import { isMyContent, type CloudWithBooks } from '../rules/specialClouds';
import type { TileProps } from '../tiles/Tile';
import { CloudActionsMenu } from './CloudActionsMenu';
import { CloudItems } from './CloudItems';

export interface CloudDrag {
  ref: Ref<HTMLElement>;
  style: CSSProperties;
  /** The handle's attributes and listeners; absent when this card cannot be picked up now. */
  handle?: HTMLAttributes<HTMLElement>;
}

export interface CloudCardFacts {
  name: string;
  items: Book[];
  counts: AssessmentCounts;
  /** The assessments the cloud's loaded groups hold, left out of its own tiles and counts. */
  grouped: ReadonlySet<string>;
  members: number;
  students: number;
  mayAdd: boolean;
  mayRemove: boolean;
  mayEdit: boolean;
  offersClassProgress: boolean;
  /** Reorder mode is on and the user may order this cloud's items. */
  arranging: boolean;
  /** Students' notes shared with the cloud waiting for this admin's review. */
  toReview: number;
}

export interface CloudCardProps {
  cloud: CloudWithBooks;
  facts: CloudCardFacts;
  open: boolean;
  onOpenChange(id: string, open: boolean): void;
  settings: Pick<HomeSettings, 'layout' | 'tileSize' | 'hideTitle'>;
  online: boolean;
  onOpenItem?: TileProps['onOpen'];
  drag?: CloudDrag;
  reordering: boolean;
  /** Opens the Edit dialog of the cloud. */
  onEdit(cloudId: string): void;
  /** Opens the upload wizard for the cloud (none for My Content). */
  onAddContent(cloudId: string | undefined): void;
  /** Opens the content settings of an own upload. */
  onSettings(book: Book): void;
  /** The signed-in user, whose uploads carry the settings gear. */
  userId: string;
  /** The tour's cloud, and its book. */
  tourCloud?: boolean;
  tourBookId?: string;
}

type CloudView = 'content' | 'progress';

/** The group "Cloud view": the card's content or the class progress. */
function CloudViewSwitch({ view, onChange }: { view: CloudView; onChange(view: CloudView): void }) {
  const choice = (value: CloudView, label: string) => (
    <button
      type="button"
      aria-pressed={view === value}
      onClick={() => onChange(value)}
      className={cn('lmf-rounded-md lmf-px-2 lmf-py-1 lmf-text-xs lmf-font-semibold', view === value ? 'lmf-bg-primary lmf-text-primary-foreground' : 'lmf-text-muted-foreground hover:lmf-bg-muted')}
    >
      {label}
    </button>
  );
  return (
    <div role="group" aria-label="Cloud view" className="lmf-flex lmf-shrink-0 lmf-gap-0.5 lmf-rounded-lg lmf-border lmf-p-0.5">
      {choice('content', 'Content')}
      {choice('progress', 'Class progress')}
    </div>
  );
}

export const CloudCard = memo(function CloudCard({ cloud, facts, open, onOpenChange, settings, online, onOpenItem, drag, reordering, onEdit, onAddContent, onSettings, userId, tourCloud, tourBookId }: CloudCardProps) {
  const roomForAdd = useMediaQuery('(min-width: 768px)');
  const addContent = () => onAddContent(isMyContent(cloud) ? undefined : cloud.id);
  // A change of the cloud, of the user's role or of reorder mode puts the view back to Content.
  const { role } = useAssessmentViewer();
  const [view, setView] = useState<CloudView>('content');
  useEffect(() => setView('content'), [cloud.id, role, reordering]);
  const switchable = facts.offersClassProgress && !facts.arranging;
  const showingProgress = switchable && view === 'progress';
  const chooseView = (next: CloudView) => {
    setView(next);
    if (!open) onOpenChange(cloud.id, true);
  };
  const itemCount = facts.items.length + facts.counts.assessments;
  const empty = itemCount === 0;
  const expanded = open && !empty;
  const summary = summaryLine(facts.counts, facts.items.length, facts.members);
  const under = empty ? emptyCardText(cloud, facts.mayAdd) : summary || (facts.offersClassProgress ? studentsText(facts.students) : '');
  const contentId = `${cloud.id}-content`;
  const targets = tourTarget(empty && 'library.emptyCloud', !empty && tourCloud && 'library.cloud', isMyContent(cloud) && 'library.myContent');

  return (
    <section
      ref={drag?.ref as Ref<HTMLElement>}
      style={drag?.style}
      aria-label={facts.name}
      data-cloud-id={cloud.id}
      className={cn(
        'lmf-relative lmf-rounded-[14px] lmf-border lmf-bg-card lmf-p-4',
        // A border, not a shadow: drawing without compositing, WebKit blurs every shadow in view again on
        // each scroll frame, and a card is tall.
        empty ? 'lmf-border-dashed' : 'lmf-border-solid',
        drag?.handle && 'lmf-pl-10',
      )}
      {...targets}
    >
      {drag?.handle && (
        <button
          type="button"
          aria-label={`Move ${facts.name}`}
          title="Drag to move"
          className="lmf-absolute lmf-inset-y-0 lmf-left-0 lmf-flex lmf-w-7 lmf-cursor-grab lmf-touch-none lmf-items-center lmf-justify-center lmf-rounded-l-[14px] lmf-bg-muted"
          {...drag.handle}
        >
          <ListIcon name="grip" className="lmf-h-4 lmf-w-4" />
        </button>
      )}
      <div className="lmf-flex lmf-items-start lmf-gap-2">
        <button
          type="button"
          className="lmf-flex lmf-min-w-0 lmf-flex-1 lmf-items-start lmf-gap-2 lmf-text-left disabled:lmf-cursor-default"
          aria-expanded={expanded}
          aria-controls={empty ? undefined : contentId}
          disabled={empty}
          onClick={() => onOpenChange(cloud.id, !open)}
          {...tourTarget(tourCloud && 'library.cloudToggle')}
        >
          {!empty && (expanded ? <ListIcon name="chevronDown" className="lmf-mt-1 lmf-h-4 lmf-w-4 lmf-shrink-0" /> : <ListIcon name="chevronRight" className="lmf-mt-1 lmf-h-4 lmf-w-4 lmf-shrink-0" />)}
          <ListIcon name="cloud" tone="primary" className="lmf-mt-0.5 lmf-h-5 lmf-w-5 lmf-shrink-0" />
          <span className="lmf-min-w-0">
            <span className="lmf-block lmf-truncate lmf-font-semibold">{facts.name}</span>
            {under && <span className="lmf-block lmf-text-sm lmf-text-muted-foreground">{under}</span>}
          </span>
        </button>
        {facts.toReview > 0 && (
          <Button
            type="button"
            variant="outline"
            size="sm"
            className={cn('lmf-shrink-0 lmf-gap-1.5', reordering && 'lmf-invisible')}
            aria-label={toReviewName(facts.toReview, facts.name)}
            aria-hidden={reordering || undefined}
            tabIndex={reordering ? -1 : undefined}
            onClick={() => setNotesReviewOpen(true, cloud.id)}
          >
            To review
            <span aria-hidden className="lmf-rounded-full lmf-bg-destructive lmf-px-1.5 lmf-text-[10px] lmf-font-bold lmf-leading-4 lmf-text-destructive-foreground">
              {facts.toReview > 99 ? '99+' : facts.toReview}
            </span>
          </Button>
        )}
        {switchable && <CloudViewSwitch view={view} onChange={chooseView} />}
        {facts.mayAdd && roomForAdd && (
          // In reorder mode it steps aside but keeps its room, like the menu.
          <Button
            type="button"
            variant="outline"
            size="sm"
            className={cn('lmf-shrink-0', reordering && 'lmf-invisible')}
            aria-hidden={reordering || undefined}
            tabIndex={reordering ? -1 : undefined}
            onClick={addContent}
          >
            Add content
          </Button>
        )}
        {(facts.mayEdit || (facts.mayAdd && !roomForAdd)) && (
          <CloudActionsMenu
            cloudId={cloud.id}
            cloudName={facts.name}
            reordering={reordering}
            onEdit={facts.mayEdit ? onEdit : undefined}
            onAddContent={facts.mayAdd && !roomForAdd ? addContent : undefined}
            tourCloud={tourCloud}
          />
        )}
      </div>
      {expanded && (
        <div id={contentId} className="lmf-mt-3">
          {showingProgress ? (
            <TeacherOverview cloud={cloud} cloudName={facts.name} />
          ) : (
            <>
              {facts.counts.assessments > 0 && (
                <AssessmentsSection
                  cloud={cloud}
                  cloudName={facts.name}
                  count={facts.counts.assessments}
                  grouped={facts.grouped}
                  layout={settings.layout}
                  onGradingOverview={switchable ? () => chooseView('progress') : undefined}
                />
              )}
              <section aria-label="Items">
                {facts.counts.assessments > 0 && <h3 className="lmf-mb-2 lmf-text-sm lmf-font-semibold">Items ({facts.items.length})</h3>}
                <CloudItems
                  cloud={cloud}
                  cloudName={facts.name}
                  items={facts.items}
                  settings={settings}
                  online={online}
                  mayRemove={facts.mayRemove}
                  arranging={facts.arranging}
                  onOpen={onOpenItem}
                  onSettings={onSettings}
                  userId={userId}
                  tourBookId={tourBookId}
                />
              </section>
            </>
          )}
        </div>
      )}
    </section>
  );
});
