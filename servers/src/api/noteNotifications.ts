// Who is told what as notes and comments change. Every notification is about a note and reaches only
// people who may see that note; a change that takes the note from someone resolves what they were told
// about it and empties its quote and texts. Jobs (notes to review) go to the admins of each cloud a
// student's note waits in and end once it is decided, deleted or unshared.
import type { AccessClaims } from '../auth/tokens';
import type { WireRecord } from '../db/collections';
import type { NewNotification, NotificationKind, NotificationStore, NotificationTarget } from '../db/notifications';
import { cloudBookIds, isCloudAdmin, isCloudMember, newId, strings, Viewer } from './access';
import type { ApiContext } from './context';

/** What the rules read: the people, clouds and books, and where notifications are kept. */
export type NotesWorld = Pick<ApiContext, 'users' | 'clouds' | 'books'> & { notifications: NotificationStore };

const isWaiting = (note: WireRecord) => String((note.moderation as { status?: unknown } | null)?.status ?? '').toLowerCase() === 'pending';

function nameOf(world: NotesWorld, userId: string): string {
  const user = world.users.get(userId);
  return user ? `${user.firstName ?? ''} ${user.lastName ?? ''}`.trim() : '';
}

function viewerOf(world: NotesWorld, userId: string): Viewer | undefined {
  const user = world.users.get(userId);
  if (!user) return undefined;
  return new Viewer(world, { ...user, userId: user.id } as unknown as AccessClaims);
}

const sees = (world: NotesWorld, userId: string, note: WireRecord) => viewerOf(world, userId)?.seesAnnotation(note) === true;

const pageOf = (note: WireRecord): number | null => {
  const page = (note.location as { pageNumber?: unknown } | undefined)?.pageNumber ?? note.pageID_num;
  return typeof page === 'number' && Number.isFinite(page) ? page : null;
};

/** The cloud a recipient opens the note in: one it is shared with and they belong to, else one of theirs holding the book. */
function cloudFor(world: NotesWorld, recipient: string, note: WireRecord): string | null {
  const shared = strings(note.visibleInClouds)
    .map((id) => world.clouds.get(id))
    .find((cloud) => cloud && isCloudMember(cloud, recipient));
  if (shared) return shared.id;
  const viewer = viewerOf(world, recipient);
  const holding = viewer?.clouds().find((cloud) => cloudBookIds(cloud).includes(String(note.book)));
  return holding?.id ?? null;
}

function targetOf(world: NotesWorld, recipient: string, note: WireRecord, cloudId?: string): NotificationTarget {
  const book = world.books.get(String(note.book));
  const author = String(note.author);
  return {
    cloudId: cloudId ?? cloudFor(world, recipient, note),
    bookId: String(note.book),
    bookTitle: typeof book?.title === 'string' ? book.title : null,
    pageNumber: pageOf(note),
    annotationId: note.id,
    noteAuthorName: author === recipient ? null : nameOf(world, author),
  };
}

function tell(
  world: NotesWorld,
  recipient: string,
  kind: NotificationKind,
  note: WireRecord,
  details: { actorId: string; source: NewNotification['source']; text: string | null; cloudId?: string },
): void {
  world.notifications.add(
    {
      recipient,
      kind,
      source: details.source,
      actor: { id: details.actorId, name: nameOf(world, details.actorId) },
      target: targetOf(world, recipient, note, details.cloudId),
      summary: {
        title: (world.books.get(String(note.book))?.title as string | undefined) ?? null,
        text: details.text,
        quote: typeof note.selectedText === 'string' ? note.selectedText : null,
        color: typeof note.color === 'string' ? note.color : null,
      },
      // Every job is one row in the bell; news is grouped per note and kind.
      groupKey: kind === 'NoteToReview' ? kind : `${kind}:${note.id}`,
    },
    newId(),
  );
}

/** Resolves what the note's change ended: jobs no longer waiting, and everything its recipient can no longer see. */
function sweep(world: NotesWorld, note: WireRecord): void {
  const forget: string[] = [];
  const done: string[] = [];
  for (const item of world.notifications.unresolvedAbout(note.id)) {
    if (!sees(world, item.recipient, note)) forget.push(item.id);
    else if (item.kind === 'NoteToReview') {
      const cloud = item.cloudId ? world.clouds.get(item.cloudId) : undefined;
      const stillWaits = isWaiting(note) && !!cloud && strings(note.visibleInClouds).includes(cloud.id) && isCloudAdmin(cloud, item.recipient);
      if (!stillWaits) done.push(item.id);
    }
  }
  world.notifications.resolve(forget, true);
  world.notifications.resolve(done, false);
}

/** Gives each admin of each cloud a student's note waits in their job, once. */
function giveJobs(world: NotesWorld, note: WireRecord): void {
  const author = String(note.author);
  if (!isWaiting(note) || world.users.get(author)?.role !== 'Student') return;
  for (const cloudId of strings(note.visibleInClouds)) {
    const cloud = world.clouds.get(cloudId);
    if (!cloud) continue;
    for (const admin of strings(cloud.admins)) {
      if (admin === author || world.notifications.hasActiveJob(admin, note.id, cloudId) || !sees(world, admin, note)) continue;
      tell(world, admin, 'NoteToReview', note, { actorId: author, source: { collection: 'annotations', id: note.id }, text: null, cloudId });
    }
  }
}

/** After a note was added or changed by its author. */
export function noteChanged(world: NotesWorld, note: WireRecord, before: WireRecord | undefined): void {
  sweep(world, note);
  giveJobs(world, note);
  const author = String(note.author);
  const had = new Set(strings(before?.visibleToUsers));
  for (const userId of new Set(strings(note.visibleToUsers))) {
    if (had.has(userId) || userId === author || !sees(world, userId, note)) continue;
    tell(world, userId, 'NoteShared', note, { actorId: author, source: { collection: 'annotations', id: note.id }, text: typeof note.text === 'string' ? note.text : null });
  }
}

/** After a teacher decided on a note: its jobs end, and a note sent back tells its author. */
export function noteReviewed(world: NotesWorld, note: WireRecord, reviewerId: string): void {
  sweep(world, note);
  const moderation = note.moderation as { status?: unknown; note?: unknown } | null;
  if (String(moderation?.status ?? '').toLowerCase() !== 'rejected') return;
  const author = String(note.author);
  if (author === reviewerId) return;
  tell(world, author, 'NoteSentBack', note, {
    actorId: reviewerId,
    source: { collection: 'annotations', id: note.id },
    text: typeof moderation?.note === 'string' ? moderation.note : null,
  });
}

/** After a note was deleted: nothing about it stays to do, and nothing of it stays to read. */
export function noteDeleted(world: NotesWorld, noteId: string): void {
  world.notifications.resolve(
    world.notifications.unresolvedAbout(noteId).map((item) => item.id),
    true,
  );
}

/**
 * After a comment on a note: each other person who sees the note is told once, its author first, then a
 * cloud's admins when a student commented, then those who commented on it before.
 */
export function commentAdded(world: NotesWorld, comment: WireRecord, note: WireRecord, earlierCommenters: readonly string[]): void {
  const commenter = String(comment.authorId);
  const told = new Set<string>([commenter]);
  const text = typeof comment.text === 'string' ? comment.text : null;
  const source = { collection: 'comments' as const, id: comment.id };
  const send = (recipient: string, kind: NotificationKind) => {
    if (told.has(recipient) || !sees(world, recipient, note)) return;
    told.add(recipient);
    tell(world, recipient, kind, note, { actorId: commenter, source, text });
  };
  send(String(note.author), 'NoteComment');
  if (world.users.get(commenter)?.role === 'Student') {
    for (const cloudId of strings(note.visibleInClouds)) {
      const cloud = world.clouds.get(cloudId);
      for (const admin of cloud ? strings(cloud.admins) : []) send(admin, 'CloudComment');
    }
  }
  for (const earlier of earlierCommenters) send(earlier, 'PostReply');
}

/** After a comment was deleted: what it caused is resolved. */
export function commentDeleted(world: NotesWorld, commentId: string): void {
  world.notifications.resolveFromSource(commentId);
}
