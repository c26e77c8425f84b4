// Who looks at a card's assessments, and what the page hands its assessment views: the signed-in user and
// token, the page's selected cloud, and where a loaded group reports the assessments it holds.
import { createContext, useContext } from 'react';

export interface AssessmentViewer {
  userId: string;
  role: string;
  token: string | null | undefined;
  /** The cloud the page last selected (the search, the way back from an assessment); null when none. */
  selectedCloudId: string | null;
  /** A group's members once loaded (the card then leaves them out of its own tiles and counts); undefined withdraws them. */
  reportGroupMembers(cloudId: string, groupId: string, assessmentIds: readonly string[] | undefined): void;
  /** Each tile's width in CSS pixels. */
  tileWidthPx: number;
}

const AssessmentViewerContext = createContext<AssessmentViewer | undefined>(undefined);
export const AssessmentViewerProvider = AssessmentViewerContext.Provider;

export function useAssessmentViewer(): AssessmentViewer {
  const viewer = useContext(AssessmentViewerContext);
  if (!viewer) throw new Error('Tried to show assessments outside the library page');
  return viewer;
}
