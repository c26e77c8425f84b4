// Where on the library page an assessment was opened from, kept in session storage for the way back:
// the card's cloud, the clouds list's and the assessments row's scroll offsets and the selected cloud.
import type { NavigateFunction } from 'react-router-dom';

export interface AssessmentOrigin {
  cloudId: string;
  cloudName: string;
  containerPosition: number;
  cloudPosition: number;
  selectedCloudId: string | null;
}

export const originKey = (assessmentId: string) => `assessment-origin:${assessmentId}`;

/** The clouds list's vertical offset. */
export const cloudsListOffset = () => document.getElementById('scroll-container')?.scrollTop ?? 0;

/** Writes the entry, or removes it when there is none; storage that cannot be used changes nothing. */
export function keepAssessmentOrigin(assessmentId: string, origin: AssessmentOrigin | undefined): void {
  try {
    if (origin) sessionStorage.setItem(originKey(assessmentId), JSON.stringify(origin));
    else sessionStorage.removeItem(originKey(assessmentId));
  } catch {
    // The way back then goes to the library plainly.
  }
}

/** The marks an assessments row carries for the tiles inside it. */
export function assessmentRowData(cloudId: string, cloudName: string, selectedCloudId: string | null) {
  return { 'data-assessment-row': '', 'data-cloud-id': cloudId, 'data-cloud-name': cloudName, 'data-selected-cloud-id': selectedCloudId ?? '' };
}

/** Opens the assessment from a tile, after noting the row that encloses it (none: no entry). */
export function openAssessmentFrom(tile: Element, assessmentId: string, navigate: NavigateFunction): void {
  const row = tile.closest<HTMLElement>('[data-assessment-row]');
  keepAssessmentOrigin(
    assessmentId,
    row
      ? {
          cloudId: row.dataset.cloudId ?? '',
          cloudName: row.dataset.cloudName ?? '',
          containerPosition: cloudsListOffset(),
          cloudPosition: row.scrollLeft,
          selectedCloudId: row.dataset.selectedCloudId || null,
        }
      : undefined,
  );
  navigate(`/assessment/${encodeURIComponent(assessmentId)}`);
}
