// "Add a note": the hands-on practice. The user selects words, picks a colour (which makes a real note),
// types a note, sees who it is shared with and may comment on it; the reader's host keeps count of the
// notes the practice made, so that the user is later asked whether to keep them. A note is taken only
// when the practice accepts it: a card opened on one of the user's earlier notes is never taken.
import { tourSelector, type TourContext, type TourHosts, type TourPiece } from '@lumenleaf/tour';
import {
  cardShown,
  NOTE_CARD_ID,
  onceCardShows,
  pageHasText,
  putCardAway,
  readerHost,
  readyForSelecting,
  sleep,
  waitForCard,
  waitForCardGone,
  waitUntil,
  watchPage,
} from './readerStepHelpers';
import type { ReaderTourTarget } from './readerTourTargets';

const COMMENT_SEEN_MS = 1_500;
const FIND_NOTE_ATTEMPTS = 20;
const EDIT_WAIT_MS = 1_000;

/** This page's memory of the run's practice: the note it made, and a card a step is putting away. */
const practiceRun: { noteId?: string; closing: boolean } = { closing: false };

const noteFieldShown = () => document.querySelector(tourSelector('reader.noteText')) !== null;

function cardNoteId(): string {
  return document.getElementById(NOTE_CARD_ID)?.getAttribute('data-note-id') ?? '';
}

/** After Back, the card on the practice note again, ready for editing; going forward it is already open. */
async function reopenPracticeCard(hosts: TourHosts): Promise<void> {
  const host = readerHost(hosts);
  if (practiceRun.closing) {
    practiceRun.closing = false;
    await waitForCardGone();
  }
  const id = practiceRun.noteId;
  if (cardShown() || !id || !host.isPracticeNote(id)) return;
  host.closeComments();
  host.openNoteCard(id);
  if (!(await waitForCard())) return;
  if (noteFieldShown()) return;
  const edit = [...(document.getElementById(NOTE_CARD_ID)?.querySelectorAll('button') ?? [])].find((button) => button.getAttribute('aria-label') === 'Edit');
  edit?.click();
  await waitUntil(noteFieldShown, EDIT_WAIT_MS);
}

function closingCard(): void {
  if (!cardShown()) return;
  practiceRun.closing = true;
  putCardAway();
}

/** The note to comment on: one just taken, else the run's own while it is still a practice note. */
async function findPracticeNote(hosts: TourHosts): Promise<string> {
  const host = readerHost(hosts);
  for (let attempt = 0; attempt < FIND_NOTE_ATTEMPTS; attempt++) {
    const taken = host.claimPracticeNote();
    if (taken) return (practiceRun.noteId = taken);
    const own = practiceRun.noteId;
    if (own && host.isPracticeNote(own)) return own;
    await sleep(100);
  }
  host.stopPractice();
  throw new Error('No practice note to comment on');
}

const isStudent = (context: TourContext) => context.role === 'Student';

export const tryNotePiece: TourPiece<ReaderTourTarget> = {
  id: 'reader.tryNote',
  title: 'Add a note',
  area: 'reader',
  version: 1,
  when: (c) => c.book?.type === 'pdf',
  steps: [
    {
      id: 'select',
      target: 'reader.page',
      accept: pageHasText,
      title: 'Select some words',
      interactive: true,
      skip: true,
      prepare: async (hosts) => {
        readerHost(hosts).beginPractice();
        await readyForSelecting(hosts);
      },
      advanceWhen: onceCardShows,
      body: 'Let’s practise by selecting a few words on the page. The tour carries on once you have. You can delete or keep this note at the end of the practice. Or select Skip to move on without making one.',
    },
    {
      id: 'colour',
      target: 'reader.noteColours',
      title: 'Pick a colour',
      interactive: true,
      skip: true,
      waitMs: 0,
      prepare: reopenPracticeCard,
      advanceWhen: (next, hosts) => {
        const startedOn = cardNoteId();
        return watchPage(() => {
          const id = cardNoteId();
          if (!id || id === startedOn) return;
          if (readerHost(hosts).claimPracticeNote(id) !== id) return;
          practiceRun.noteId = id;
          next();
        });
      },
      body: 'Select a colour to highlight the words. The tour carries on once you have.',
    },
    {
      id: 'note',
      target: 'reader.noteText',
      title: 'Add your note',
      interactive: true,
      waitMs: 0,
      prepare: reopenPracticeCard,
      advanceWhen: (next) =>
        watchPage(() => {
          if (!cardShown()) next();
        }),
      leave: (hosts) => {
        closingCard();
        // Once the save has reached the store with the note's id.
        setTimeout(() => {
          try {
            const taken = readerHost(hosts).claimPracticeNote();
            if (taken) practiceRun.noteId = taken;
          } catch {
            // the reader has gone
          }
        }, 0);
      },
      body: 'Type a few words, then press Enter or select Next. As shown underneath, this note is Private until you share it with others.',
    },
    {
      id: 'share',
      target: 'reader.noteAudience',
      title: 'Share your notes',
      placement: 'bottom',
      prepare: reopenPracticeCard,
      leave: closingCard,
      body: (c) =>
        isStudent(c)
          ? 'This lets you share your notes with the “Teachers” in this cloud, or with everyone in this “Cloud” (requires your teacher’s approval). Leave this practice note as Private.'
          : 'This lets you share your notes with the “Teachers” in this cloud, or with everyone in this “Cloud”. Leave this practice note as Private.',
    },
    {
      id: 'comment',
      target: 'reader.commentBox',
      // The box under the practice note in a page's strip.
      accept: (element, hosts) => {
        const on = element.closest('[data-expanded-thread]')?.getAttribute('data-expanded-thread');
        return element.closest('[data-thread-page]') !== null && !!on && readerHost(hosts).isPracticeNote(on);
      },
      title: 'Add a comment',
      placement: 'left',
      interactive: true,
      skip: true,
      prepare: async (hosts) => {
        const id = await findPracticeNote(hosts);
        practiceRun.closing = false;
        putCardAway();
        await waitForCardGone();
        readerHost(hosts).openNoteComments(id);
      },
      advanceWhen: (next, hosts) => {
        let timer: ReturnType<typeof setTimeout> | undefined;
        const stop = watchPage(() => {
          if (timer !== undefined) return;
          const host = readerHost(hosts);
          const posted = [...document.querySelectorAll('[data-comment-id][data-comment-on]')].some((row) => host.isPracticeNote(row.getAttribute('data-comment-on') ?? ''));
          // A moment to see it posted.
          if (posted) timer = setTimeout(next, COMMENT_SEEN_MS);
        });
        return () => {
          stop();
          clearTimeout(timer);
        };
      },
      leave: (hosts) => {
        const host = readerHost(hosts);
        host.closeComments();
        // A note made from here on is the user's own.
        host.stopPractice();
      },
      body: 'You, or anyone who can see your note, can add a comment: select the highlighted words and then Comments, or select the speech bubble in the top-right corner of the page and find the note. Try it: write a comment and press Enter, or select Skip.',
    },
    {
      id: 'done',
      title: 'That’s a note',
      prepare: (hosts) => {
        if (!readerHost(hosts).hasPracticeNote()) throw new Error('No practice note was made');
      },
      body: 'Notes and comments save as you go. Your practice note is private. When the tour ends, you can keep it with your other notes or delete it.',
    },
  ],
  onTourEnd: (hosts) => {
    practiceRun.noteId = undefined;
    practiceRun.closing = false;
    const host = hosts.area('reader') as Partial<ReturnType<typeof readerHost>> | undefined;
    host?.closeComments?.();
    host?.stopPractice?.();
  },
};
