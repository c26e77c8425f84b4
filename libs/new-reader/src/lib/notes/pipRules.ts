// What a margin marker shows and says: whose it is, who it is shared with and how its review stands,
// its badge and its name. Markers for the user's own private highlights appear only once they have
// comments; a classmate's always does.
import type { Annotation } from '@lumenleaf/data';
import { audienceOf } from './audienceRules';

export type PipAudience = 'private' | 'teachers' | 'class';

export type PipKind =
  | { kind: 'shared'; audience: 'teachers' | 'class'; status?: 'waiting' | 'sentBack'; comments: number }
  | { kind: 'private'; comments: number }
  | { kind: 'theirs'; comments: number };

interface PipSubject {
  author?: string | null;
  moderation?: { status?: string | null } | null;
}

/** The marker of an annotation with its audience in the open cloud, or none. */
export function pipKind(annotation: PipSubject, userId: string | undefined, comments: number, audience: PipAudience): PipKind | undefined {
  if (annotation.author && annotation.author !== userId) return { kind: 'theirs', comments };
  if (audience === 'private') return comments > 0 ? { kind: 'private', comments } : undefined;
  const status = audience === 'class' ? annotation.moderation?.status : undefined;
  return { kind: 'shared', audience, status: status === 'Pending' ? 'waiting' : status === 'Rejected' ? 'sentBack' : undefined, comments };
}

/** The marker of an annotation in the open cloud: its audience there decides what the user's own shows. */
export const itemPip = (
  annotation: PipSubject & Pick<Annotation, 'visibleInClouds' | 'visibleToCloudAdmins' | 'visibleToUsers'>,
  userId: string | undefined,
  comments: number,
  cloudId: string | undefined,
): PipKind | undefined => pipKind(annotation, userId, comments, audienceOf(annotation, cloudId));

/** The badge at the marker's corner: a status dot, else a comment count on others' and shared ones. */
export function pipBadge(pip: PipKind): { dot: 'waiting' | 'sentBack' } | { count: number } | undefined {
  if (pip.kind === 'shared' && pip.status) return { dot: pip.status };
  if (pip.comments > 0 && pip.kind !== 'private') return { count: pip.comments };
  return undefined;
}

/** The marker's name and tooltip; `label` is the annotation's label by kind, `authorName` the author's name or "". */
export function pipName(pip: PipKind, label: string, authorName: string): string {
  const what = label.toLowerCase();
  let name: string;
  if (pip.kind === 'theirs') name = `${authorName || 'Cloud member'}'s ${what}.`;
  else if (pip.kind === 'private') name = `Your ${what}, private.`;
  else {
    name = `Your ${what}, shared with ${pip.audience === 'class' ? 'the cloud' : 'your teachers'}.`;
    if (pip.status === 'waiting') name += ' Waiting for your teacher.';
    if (pip.status === 'sentBack') name += ' Sent back by your teacher.';
  }
  if (pip.comments > 0) name += ` ${pip.comments} ${pip.comments === 1 ? 'comment' : 'comments'}.`;
  return name;
}

/** The corner button's name. */
export const pageNotesName = (markers: number): string => (markers > 0 ? `Notes and comments on this page (${markers})` : 'Notes and comments on this page');
