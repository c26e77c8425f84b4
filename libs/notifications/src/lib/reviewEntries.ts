// What the review dialog lists: the notes to review (the truth), named and placed by their jobs, in one
// section per cloud and book in the order the notes came.
import { personName } from '@lumenleaf/common';
import { classNotePage, type ClassNote, type Notification } from './records';

export interface ReviewEntry {
  note: ClassNote;
  cloudId: string | undefined;
  bookId: string | undefined;
  bookTitle: string | undefined;
  studentName: string;
  page: number | undefined;
}

export interface ReviewSection {
  key: string;
  heading: string;
  entries: ReviewEntry[];
}

export interface ReviewList {
  sections: ReviewSection[];
  entries: ReviewEntry[];
  /** Notes of other clouds left out while the dialog shows one cloud. */
  hiddenElsewhere: number;
}

type NamedUser = { id: string; firstName?: string | null; lastName?: string | null };

export function reviewList(
  notes: readonly ClassNote[],
  notifications: readonly Notification[],
  users: readonly NamedUser[],
  cloudId: string | undefined,
  everyCloud: boolean,
): ReviewList {
  const jobs = new Map<string, Notification>();
  for (const item of notifications) {
    const id = item.kind === 'NoteToReview' ? item.target?.annotationId : undefined;
    if (id && !jobs.has(id)) jobs.set(id, item);
  }
  const onlyCloud = cloudId !== undefined && !everyCloud;
  const shown = onlyCloud ? notes.filter((note) => note.visibleInClouds?.includes(cloudId)) : notes;
  const entries = shown.map((note): ReviewEntry => {
    const job = jobs.get(note.id);
    const inOpening = cloudId !== undefined && note.visibleInClouds?.includes(cloudId) ? cloudId : undefined;
    const author = users.find((user) => user.id === note.author);
    return {
      note,
      cloudId: job?.target?.cloudId ?? inOpening ?? note.visibleInClouds?.[0],
      bookId: job?.target?.bookId ?? note.book,
      bookTitle: job?.target?.bookTitle ?? undefined,
      studentName: job?.actor?.name || personName(author) || 'A student',
      page: classNotePage(note),
    };
  });
  const sections = new Map<string, ReviewSection>();
  for (const entry of entries) {
    const key = `${entry.cloudId ?? ''}\u0000${entry.bookId ?? ''}`;
    let section = sections.get(key);
    if (!section) {
      section = { key, heading: entry.bookTitle || 'Untitled book', entries: [] };
      sections.set(key, section);
    }
    section.entries.push(entry);
  }
  return { sections: [...sections.values()], entries, hiddenElsewhere: notes.length - shown.length };
}

/** The quote's tint: a `#RRGGBB` colour at 40% opacity; any other value takes the default yellow. */
export function quoteTint(color: string | null | undefined): string {
  return `${color && /^#[0-9a-f]{6}$/i.test(color) ? color : '#fde68a'}66`;
}

/** Said once "Approve all" skipped some. */
export function skippedText(skipped: number): string | undefined {
  if (skipped <= 0) return undefined;
  if (skipped === 1) return 'One note changed or was already decided, so it was not approved. Check the list.';
  return `${skipped} notes changed or were already decided, so they were not approved. Check the list.`;
}
