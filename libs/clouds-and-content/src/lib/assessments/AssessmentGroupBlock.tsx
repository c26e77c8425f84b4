// A group's block in a card's Assessments section: its name, how many assessments it holds, the way to
// the class's grading overview for a teacher who may see it, and its published assessments as numbered
// task tiles. Once loaded it reports its members to the card, and withdraws them when it fails or goes.
import { Button, cn } from '@lumenleaf/design-system';
import { useEffect } from 'react';
import { AssessmentTaskTile } from './AssessmentTile';
import { assessmentRowData } from './origin';
import { useAssessmentGroup } from './queries';
import { useAssessmentViewer } from './viewer';

export interface AssessmentGroupBlockProps {
  groupId: string;
  cloudId: string;
  cloudName: string;
  layout: 'grid' | 'list';
  /** Present when the user may view class progress: switches the card to it. */
  onGradingOverview?: () => void;
}

const countText = (n: number) => `${n} ${n === 1 ? 'assessment' : 'assessments'}`;

export function AssessmentGroupBlock({ groupId, cloudId, cloudName, layout, onGradingOverview }: AssessmentGroupBlockProps) {
  const viewer = useAssessmentViewer();
  const { reportGroupMembers, selectedCloudId } = viewer;
  const group = useAssessmentGroup(groupId);
  const members = group.isSuccess ? group.data.assessmentIds : undefined;
  const failed = group.isError;

  useEffect(() => {
    if (members) reportGroupMembers(cloudId, groupId, members);
    else if (failed) reportGroupMembers(cloudId, groupId, undefined);
  }, [members, failed, cloudId, groupId, reportGroupMembers]);
  useEffect(() => () => reportGroupMembers(cloudId, groupId, undefined), [cloudId, groupId, reportGroupMembers]);

  let body;
  if (group.isError) {
    body = (
      <div role="alert" className="lmf-flex lmf-items-center lmf-gap-3 lmf-text-sm">
        <span>Unable to load assessment group.</span>
        <Button size="sm" variant="outline" onClick={() => void group.refetch()}>
          Retry
        </Button>
      </div>
    );
  } else if (!members) {
    body = <p role="status" className="lmf-text-sm lmf-text-muted-foreground">Loading assessment group...</p>;
  } else if (members.length === 0) {
    body = <p className="lmf-text-sm lmf-text-muted-foreground">No assessments in this group yet.</p>;
  } else {
    body = (
      <div
        {...assessmentRowData(cloudId, cloudName, selectedCloudId)}
        className={cn('lmf-gap-4', layout === 'list' ? 'lmf-flex lmf-overflow-x-auto lmf-pb-1' : 'lmf-grid lmf-grid-cols-[repeat(auto-fill,var(--lmf-tile-width))]')}
      >
        {members.map((id, index) => (
          <AssessmentTaskTile key={id} id={id} number={index + 1} />
        ))}
      </div>
    );
  }

  const name = group.data?.name;
  return (
    <section aria-label={name ?? 'Assessment group'} className="lmf-w-full lmf-rounded-[16px] lmf-bg-[#ebfafa] lmf-p-4 md:lmf-p-[22px]" data-group-id={groupId}>
      <div className="lmf-mb-3 lmf-flex lmf-flex-wrap lmf-items-baseline lmf-gap-x-3 lmf-gap-y-1">
        <h4 className="lmf-text-base lmf-font-semibold">{name ?? 'Assessment group'}</h4>
        {members && <span className="lmf-text-sm lmf-text-muted-foreground">{countText(new Set(members).size)}</span>}
        {onGradingOverview && (
          <button type="button" className="lmf-ml-auto lmf-text-sm lmf-font-semibold lmf-text-primary hover:lmf-underline" onClick={onGradingOverview}>
            Grading overview
          </button>
        )}
      </div>
      {body}
    </section>
  );
}
