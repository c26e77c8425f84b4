// An assessment's tiles: the standalone tile (the size of an item tile, tinted by the learner's status,
// with the "…" details under it) and the numbered task tile of a group. Both open the assessment, after
// noting where on the page they were.
import { cn } from '@lumenleaf/design-system';
import { memo, useState, type CSSProperties, type KeyboardEvent, type MouseEvent } from 'react';
import { useNavigate } from 'react-router-dom';
import { ListIcon } from '../icons/ListIcon';
import { TILE_WIDTH_VARIABLE } from '../tiles/tileSize';
import { AssessmentDetailsDialog } from './AssessmentDetailsDialog';
import { openAssessmentFrom } from './origin';
import { ruledLines } from './ruledLines';
import { useAssessmentSummary, useAttemptsState } from './queries';
import { COMPACT_TILE_PX, STATUS_LOOKS, TINTS, tileFooter, tileLinkName, tileScore, tileStatus, tileTitle, type TileStatus } from './tileStatus';
import { useAssessmentViewer } from './viewer';

function surfaceStyle(surface: string, ink: string): CSSProperties {
  return { backgroundColor: surface, ...ruledLines(ink), color: ink };
}

interface TileFacts {
  title: string;
  status: TileStatus | undefined;
  score: string | undefined;
  footer: string;
  linkName: string;
  course: string | undefined;
}

function useTileFacts(id: string): TileFacts & { summary: ReturnType<typeof useAssessmentSummary>['data'] } {
  const { role } = useAssessmentViewer();
  const summary = useAssessmentSummary(id).data;
  const attempts = useAttemptsState(id);
  const status = tileStatus(role, attempts);
  const course = typeof summary?.course === 'string' ? summary.course : undefined;
  const footer = tileFooter(role, status, course);
  const name = typeof summary?.name === 'string' ? summary.name : undefined;
  return { summary, title: tileTitle(name), status, score: tileScore(role, attempts), footer, linkName: tileLinkName(name, status, footer), course };
}

function useOpen(id: string) {
  const navigate = useNavigate();
  const onClick = (event: MouseEvent<HTMLElement>) => openAssessmentFrom(event.currentTarget, id, navigate);
  const onKeyDown = (event: KeyboardEvent<HTMLElement>) => {
    if (event.key !== 'Enter') return;
    event.preventDefault();
    openAssessmentFrom(event.currentTarget, id, navigate);
  };
  return { role: 'link', tabIndex: 0, onClick, onKeyDown };
}

export const AssessmentResourceTile = memo(function AssessmentResourceTile({ id }: { id: string }) {
  const { role, tileWidthPx } = useAssessmentViewer();
  const facts = useTileFacts(id);
  const open = useOpen(id);
  const [about, setAbout] = useState(false);
  const compact = tileWidthPx <= COMPACT_TILE_PX;
  const looks = facts.status ? STATUS_LOOKS[facts.status] : undefined;
  const tint = TINTS[looks?.tint ?? 'neutral'];

  return (
    <div style={{ width: `var(${TILE_WIDTH_VARIABLE})` }} className="lmf-flex lmf-shrink-0 lmf-flex-col lmf-gap-1" data-assessment-id={id} data-status={facts.status}>
      <div
        {...open}
        aria-label={facts.linkName}
        className="lmf-relative lmf-flex lmf-aspect-[3/4] lmf-w-full lmf-cursor-pointer lmf-flex-col lmf-overflow-hidden lmf-rounded-[12px] lmf-border focus-visible:lmf-outline focus-visible:lmf-outline-2"
        style={surfaceStyle(tint.surface, tint.ink)}
      >
        {facts.status && looks && (
          <span className={cn('lmf-absolute lmf-left-1.5 lmf-top-1.5 lmf-max-w-[calc(100%-0.75rem)] lmf-truncate lmf-rounded-full lmf-font-semibold', compact ? 'lmf-px-1.5 lmf-text-[10px]' : 'lmf-px-2 lmf-py-0.5 lmf-text-xs', looks.badge)}>
            {facts.status}
          </span>
        )}
        <div className={cn('lmf-flex lmf-flex-1 lmf-flex-col lmf-items-center lmf-justify-center', compact ? 'lmf-gap-0.5 lmf-pt-4' : 'lmf-gap-1 lmf-pt-6')}>
          <ListIcon name={role === 'Teacher' ? 'clipboard' : 'pen'} colour={tint.ink} className={compact ? 'lmf-h-5 lmf-w-5' : 'lmf-h-8 lmf-w-8'} />
          <span className={cn('lmf-font-bold lmf-tracking-widest', compact ? 'lmf-text-[8px]' : 'lmf-text-[10px]')}>ASSESSMENT</span>
        </div>
        {facts.score && <span className={cn('lmf-absolute lmf-right-1.5 lmf-font-bold', compact ? 'lmf-bottom-12 lmf-text-xs' : 'lmf-bottom-16 lmf-text-sm')} data-testid="assessment-score">{facts.score}</span>}
        <div className={cn('lmf-bg-white/70', compact ? 'lmf-p-1 lmf-text-[11px]' : 'lmf-p-2 lmf-text-sm')}>
          <p className="lmf-line-clamp-2 lmf-font-semibold lmf-leading-tight">{facts.title}</p>
          <p className={cn('lmf-truncate lmf-opacity-80', compact ? 'lmf-text-[10px]' : 'lmf-text-xs')}>{facts.footer}</p>
        </div>
      </div>
      <div className="lmf-flex lmf-items-center lmf-gap-1 lmf-text-xs lmf-text-muted-foreground">
        <span className="lmf-truncate">Assessment</span>
        <button type="button" className="lmf-ml-auto lmf-rounded lmf-p-0.5 hover:lmf-bg-muted" aria-label={`About ${facts.title}`} onClick={() => setAbout(true)}>
          <ListIcon name="more" tone="muted" className="lmf-h-4 lmf-w-4" />
        </button>
      </div>
      {about && <AssessmentDetailsDialog title={facts.title} summary={facts.summary} onOpenChange={setAbout} />}
    </div>
  );
});

export const AssessmentTaskTile = memo(function AssessmentTaskTile({ id, number }: { id: string; number: number }) {
  const { tileWidthPx } = useAssessmentViewer();
  const facts = useTileFacts(id);
  const open = useOpen(id);
  const compact = tileWidthPx <= COMPACT_TILE_PX;
  const looks = facts.status ? STATUS_LOOKS[facts.status] : undefined;
  const tint = TINTS[looks?.tint ?? 'neutral'];

  return (
    <div
      {...open}
      aria-label={facts.linkName}
      data-assessment-id={id}
      data-status={facts.status}
      className={cn('lmf-flex lmf-min-h-[calc(var(--lmf-tile-width)*4/3)] lmf-shrink-0 lmf-cursor-pointer lmf-flex-col lmf-rounded-[12px] lmf-border lmf-border-t-4 lmf-bg-white', compact ? 'lmf-gap-1 lmf-p-1.5 lmf-text-[11px]' : 'lmf-gap-2 lmf-p-3 lmf-text-sm')}
      style={{ width: `var(${TILE_WIDTH_VARIABLE})`, borderTopColor: tint.ink }}
    >
      <span className="lmf-flex lmf-items-center lmf-gap-1 lmf-font-semibold" style={{ color: tint.ink }}>
        <ListIcon name="clipboard" colour={tint.ink} className="lmf-h-3.5 lmf-w-3.5" />
        Task {number}
      </span>
      <p className="lmf-line-clamp-4 lmf-font-semibold lmf-leading-tight">{facts.title}</p>
      {facts.score && <p className="lmf-text-xs">Score {facts.score}</p>}
      {facts.status && looks && <span className={cn('lmf-mt-auto lmf-self-start lmf-rounded-full lmf-px-2 lmf-py-0.5 lmf-font-semibold', compact ? 'lmf-text-[10px]' : 'lmf-text-xs', looks.badge)}>{facts.status}</span>}
    </div>
  );
});
