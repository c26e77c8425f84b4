// What the assessment library's views get from the pages that host them: their data through these
// callbacks, never by asking the service themselves, and their way around the application.
import type { UploadDoc } from '@lumenleaf/assessment-components';
import type { AssessmentContent, LumenleafAssessment, LumenleafAttempt } from './attemptClient';

/** A place to go: a number moves in the history; a path or a location's parts are pushed or replace. */
export type NavigationTarget = number | string | { pathname?: string; search?: string; hash?: string };
export interface NavigationOptions {
  replace?: boolean;
  state?: unknown;
}
export type HostNavigate = (to: NavigationTarget, options?: NavigationOptions) => void;

/** A learner's attempt selection on the assessment page. */
export interface AttemptSelectionHost {
  assessmentId: string;
  cmid: string;
  userid: string;
  getAttempts(): Promise<LumenleafAttempt[]>;
  /** Whatever the view asks for, the page starts an empty draft for the signed-in learner. */
  createAttempt(request?: unknown): Promise<LumenleafAttempt[]>;
  getContent(): Promise<AssessmentContent>;
  navigate: HostNavigate;
}

/** The attempt form on both attempt routes. */
export interface AttemptFormHost {
  attemptId: string;
  showBackButton: false;
  /** Offline documents are then chosen by the assessment's reseller alone. */
  organisationKey: '';
  getContent(): Promise<AssessmentContent>;
  getAttempts(): Promise<LumenleafAttempt[]>;
  getAttempt(id: string): Promise<LumenleafAttempt>;
  updateAttempt(id: string, updates: Record<string, unknown>, action?: string): Promise<LumenleafAttempt | undefined>;
  uploadFile(file: File): Promise<UploadDoc>;
  navigate: HostNavigate;
}

/** A trainer's preview of the whole assessment. */
export interface TeacherPreviewHost {
  assessmentId: string;
  showBackButton: false;
  backLabel: 'Back to attempts';
  getAssessment(): Promise<LumenleafAssessment>;
  navigate: HostNavigate;
}
