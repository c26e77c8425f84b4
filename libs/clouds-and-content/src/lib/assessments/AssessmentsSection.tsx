// A card's "Assessments" section: in the order of the cloud's resources, a tile for each assessment that
// is in none of the cloud's groups (as far as the groups have loaded) and a full-width block per group.
import type { Cloud } from '@lumenleaf/state';
import { AssessmentGroupBlock } from './AssessmentGroupBlock';
import { AssessmentResourceTile } from './AssessmentTile';
import { assessmentRowData } from './origin';
import { useAssessmentViewer } from './viewer';

export interface AssessmentsSectionProps {
  cloud: Cloud;
  cloudName: string;
  count: number;
  /** The assessments the cloud's loaded groups hold. */
  grouped: ReadonlySet<string>;
  layout: 'grid' | 'list';
  onGradingOverview?: () => void;
}

export function AssessmentsSection({ cloud, cloudName, count, grouped, layout, onGradingOverview }: AssessmentsSectionProps) {
  const { selectedCloudId } = useAssessmentViewer();
  const resources = cloud.resources ?? [];
  return (
    <section aria-label="Assessments" className="lmf-mb-4">
      <h3 className="lmf-mb-2 lmf-text-sm lmf-font-semibold">Assessments ({count})</h3>
      <div {...assessmentRowData(cloud.id, cloudName, selectedCloudId)} className="lmf-flex lmf-flex-wrap lmf-gap-5">
        {resources.map((resource, index) => {
          if (resource.type === 'VETAssessment') return grouped.has(resource.id) ? null : <AssessmentResourceTile key={`${index}:${resource.id}`} id={resource.id} />;
          if (resource.type === 'AssessmentGroup') {
            return <AssessmentGroupBlock key={`${index}:${resource.id}`} groupId={resource.id} cloudId={cloud.id} cloudName={cloudName} layout={layout} onGradingOverview={onGradingOverview} />;
          }
          return null;
        })}
      </div>
    </section>
  );
}
