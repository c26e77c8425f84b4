// The highlight card's decisions as plain functions: where it sits, the highlight a selection makes, the
// sharing fields of an audience, and how a highlight's author and audience read in words.
import { newRecordStamp, type Annotation, type AnnotationRect } from '@lumenleaf/data';
import { audiencePatch, type Audience, type SharingFields } from './audienceRules';

export const CARD_WIDTH = 300;
export const CARD_MARGIN = 8;
export const SHEET_BELOW_PX = 640;
/** The card's height before it has been measured. */
export const CARD_FIRST_HEIGHT = 150;

export type CardPlace = { kind: 'sheet' } | { kind: 'card'; left: number; top: number };

/** Below the text when it fits, else above it; a bottom sheet on narrow windows. */
export function cardPlacement(anchor: { left: number; top: number; width: number; bottom: number }, window: { width: number; height: number }, cardHeight?: number): CardPlace {
  if (window.width < SHEET_BELOW_PX) return { kind: 'sheet' };
  const height = cardHeight ?? CARD_FIRST_HEIGHT;
  const centre = anchor.left + anchor.width / 2;
  const left = Math.min(Math.max(centre - CARD_WIDTH / 2, CARD_MARGIN), window.width - CARD_WIDTH - CARD_MARGIN);
  const below = anchor.bottom + CARD_MARGIN;
  const top = below + height < window.height - CARD_MARGIN ? below : Math.max(CARD_MARGIN, anchor.top - height - CARD_MARGIN);
  return { kind: 'card', left, top };
}

/** The sharing fields for an audience; Private leaves every cloud, also for a book opened outside one. */
export function sharingFor(item: Partial<SharingFields>, next: Audience, cloudId: string | undefined): SharingFields {
  if (next === 'private' || !cloudId) return { visibleInClouds: [], visibleToCloudAdmins: [], visibleToUsers: [] };
  return audiencePatch(item, next, cloudId) as SharingFields;
}

export interface Snapshot {
  text: string;
  /** A PDF's page from 1; an EPUB's reader page from 0. */
  pageNumber: number;
  rects: AnnotationRect[];
  reference: Element;
  cfi?: string;
}

/** The highlight a snapshot makes. */
export function newHighlight(args: { snapshot: Snapshot; color: string; note: string; audience: Audience; author: string; book: string; cloudId?: string; now?: Date }): Annotation {
  const { snapshot, color, note, audience, author, book, cloudId } = args;
  const common = {
    ...newRecordStamp(author, book, args.now),
    selectedText: snapshot.text,
    type: 'Text' as const,
    visibleInClouds: audience === 'class' && cloudId ? [cloudId] : [],
    visibleToUsers: [],
    visibleToCloudAdmins: audience === 'teachers' && cloudId ? [cloudId] : [],
    color,
    text: note.trim(),
    version: '2',
  };
  if (snapshot.cfi !== undefined) return { ...common, bookType: 'EPUB', location: { pageNumber: snapshot.pageNumber, range: snapshot.cfi } };
  return { ...common, bookType: 'PDF', location: { pageNumber: snapshot.pageNumber }, data: { rects: snapshot.rects, scaleWithPage: true } };
}

/** The quote as it goes to the clipboard: runs of white space other than plain spaces become one space. */
export function clipboardText(quote: string): string {
  return quote.replace(/[^\S ]+/g, ' ');
}

interface Person {
  id: string;
  firstName?: string | null;
  lastName?: string | null;
}

export function authorName(authorId: string | undefined, userId: string | undefined, people: readonly Person[]): string {
  if (authorId && authorId === userId) return 'You';
  const person = people.find((candidate) => candidate.id === authorId);
  const name = [person?.firstName, person?.lastName].filter(Boolean).join(' ');
  return name || 'Cloud member';
}

export function sharingLabel(note: Pick<Annotation, 'visibleInClouds' | 'visibleToCloudAdmins' | 'moderation'>, audience: Audience, cloudId: string | undefined, cloudName: string | undefined): string {
  if (audience === 'class') return note.moderation?.status === 'Rejected' ? 'Sent back, not shared' : cloudName || 'My cloud';
  if (audience === 'teachers') return 'Teachers';
  const elsewhere = [...(note.visibleInClouds ?? []), ...(note.visibleToCloudAdmins ?? [])].some((id) => id !== cloudId);
  return elsewhere ? 'Shared in another cloud' : 'Only me';
}
