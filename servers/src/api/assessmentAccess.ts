// Who may see assessments and attempts. A cloud carries an assessment when its resources name it
// ("VETAssessment") or its group ("AssessmentGroup"); the people of a carrying cloud see the assessment.
// An attempt is its owner's, and their staff's: a non-student admin of a cloud that has the owner as a
// member and carries the assessment.
import type { WireRecord } from '../db/collections';
import { isCloudAdmin, strings, type Viewer } from './access';

interface Resource {
  type?: string;
  id?: string;
}

const resourcesOf = (cloud: WireRecord) => (Array.isArray(cloud.resources) ? (cloud.resources as Resource[]) : []);

export function carriesAssessment(cloud: WireRecord, assessment: WireRecord): boolean {
  const groupId = typeof assessment.assessmentGroupId === 'string' ? assessment.assessmentGroupId : undefined;
  return resourcesOf(cloud).some(
    (resource) => (resource.type === 'VETAssessment' && resource.id === assessment.id) || (groupId !== undefined && resource.type === 'AssessmentGroup' && resource.id === groupId),
  );
}

/** The owner of an attempt: `studentUserId`, else `userId`. */
export function attemptOwner(attempt: WireRecord): string {
  return String(attempt.studentUserId || attempt.userId || '');
}

export class AssessmentAccess {
  constructor(readonly viewer: Viewer) {}

  get isStudent(): boolean {
    return this.viewer.role === 'Student';
  }

  seesAssessment(assessment: WireRecord | undefined): assessment is WireRecord {
    return assessment !== undefined && this.viewer.clouds().some((cloud) => carriesAssessment(cloud, assessment));
  }

  seesGroup(groupId: string): boolean {
    return this.viewer.clouds().some((cloud) => resourcesOf(cloud).some((resource) => resource.type === 'AssessmentGroup' && resource.id === groupId));
  }

  /** What the viewer's clouds carry: assessments by id and groups by id. */
  carried(): { assessmentIds: string[]; groupIds: string[] } {
    const resources = this.viewer.clouds().flatMap(resourcesOf);
    const ids = (type: string) => [...new Set(resources.filter((resource) => resource.type === type && resource.id).map((resource) => resource.id!))];
    return { assessmentIds: ids('VETAssessment'), groupIds: ids('AssessmentGroup') };
  }

  private teachingClouds(assessment: WireRecord): WireRecord[] {
    if (this.isStudent) return [];
    return this.viewer.clouds().filter((cloud) => isCloudAdmin(cloud, this.viewer.userId) && carriesAssessment(cloud, assessment));
  }

  isStaffOf(studentId: string, assessment: WireRecord | undefined): boolean {
    if (!assessment || studentId === this.viewer.userId) return false;
    return this.teachingClouds(assessment).some((cloud) => strings(cloud.members).includes(studentId));
  }

  /** The learners whose attempts at the assessment the viewer follows. */
  studentsOf(assessment: WireRecord): Set<string> {
    const students = new Set(this.teachingClouds(assessment).flatMap((cloud) => strings(cloud.members)));
    students.delete(this.viewer.userId);
    return students;
  }

  mayRead(attempt: WireRecord, assessment: WireRecord | undefined): boolean {
    const owner = attemptOwner(attempt);
    return owner === this.viewer.userId || this.isStaffOf(owner, assessment);
  }
}
