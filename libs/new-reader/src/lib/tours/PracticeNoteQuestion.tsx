// The keep-or-delete question about the notes the tour's practice made in this book, asked while no tour
// runs. Only a note that is still the user's and was made after its practice began is asked about; any
// other is forgotten, never deleted. A note deleted only once its delete (and its comments') succeeded.
import * as React from 'react';
import type { Annotation } from '@lumenleaf/data';
import { Button } from '@lumenleaf/design-system';
import { annotationsActions, annotationsSelectors, commentsActions, commentsSelectors } from '@lumenleaf/state';
import { HIDE_TOUR_HELP, useTour } from '@lumenleaf/tour';
import { useReaderDispatch, useReaderSelector, useReaderStore } from '../store/hooks';
import { notePage, noteTime } from './ownNotes';
import type { PracticeNotes } from './practiceNotes';
import { practiceQuestion } from './practiceQuestion';

/** So the question does not land on the tour's last card. */
const ASK_AFTER_MS = 600;

export interface PracticeNoteQuestionProps {
  practice: PracticeNotes;
  userId: string;
  bookId: string;
}

export function PracticeNoteQuestion({ practice, userId, bookId }: PracticeNoteQuestionProps) {
  const { running } = useTour();
  const dispatch = useReaderDispatch();
  const store = useReaderStore();
  const annotations = useReaderSelector(annotationsSelectors.getAnnotations);
  const [asked, setAsked] = React.useState<Annotation[]>([]);
  const [shown, setShown] = React.useState(false);
  const [busy, setBusy] = React.useState(false);
  // Moved on after each answer, so what is left (a failed delete) is asked about again.
  const [answers, setAnswers] = React.useState(0);

  React.useEffect(() => {
    if (running || !bookId || !userId || busy) return;
    practice.stop();
    practice.end();
    const due: Annotation[] = [];
    const notMine: string[] = [];
    for (const entry of practice.pendingIn(bookId)) {
      const note = annotations.find((annotation) => annotation.id === entry.id);
      // Not here yet, or gone: asked about later, or let go after a week.
      if (!note || note.deleted) continue;
      if (note.author !== userId || !(noteTime(note) >= entry.since)) notMine.push(entry.id);
      else due.push(note);
    }
    if (notMine.length) practice.forget(notMine);
    setAsked(due);
  }, [running, bookId, userId, annotations, practice, busy, answers]);

  const due = asked.length > 0 && !running;
  React.useEffect(() => {
    if (!due) {
      setShown(false);
      return;
    }
    const timer = setTimeout(() => setShown(true), ASK_AFTER_MS);
    return () => clearTimeout(timer);
  }, [due, answers]);

  if (!shown || !due) return null;

  const keep = () => {
    practice.forget(asked.map((note) => note.id));
    setShown(false);
    setAnswers((count) => count + 1);
  };
  const remove = async () => {
    setBusy(true);
    setShown(false);
    for (const note of asked) {
      try {
        const comments = commentsSelectors.getComments(store.getState()).filter((comment) => comment.subjectId === note.id && comment.authorId === userId && !comment.deleted);
        for (const comment of comments) await dispatch(commentsActions.asyncActions.deleteComment(comment.id)).unwrap();
        await dispatch(annotationsActions.asyncActions.deleteAnnotation(note.id)).unwrap();
        practice.forget([note.id]);
      } catch {
        // kept pending: asked about again
      }
    }
    setBusy(false);
    setAnswers((count) => count + 1);
  };
  return <QuestionCard notes={asked} onKeep={keep} onDelete={() => void remove()} />;
}

function QuestionCard({ notes, onKeep, onDelete }: { notes: readonly Annotation[]; onKeep(): void; onDelete(): void }) {
  const headingId = React.useId();
  const texts = practiceQuestion(notes.map((note) => ({ page: notePage(note), selectedText: note.selectedText })));
  return (
    <div
      role="dialog"
      aria-labelledby={headingId}
      {...{ [HIDE_TOUR_HELP]: '' }}
      className="lumenleaf-ui lumenleaf-ui-reset lmf-fixed lmf-left-4 lmf-right-4 lmf-z-[1070] lmf-flex lmf-w-auto lmf-flex-col lmf-gap-3 lmf-rounded-lg lmf-border lmf-bg-background lmf-p-4 lmf-shadow-lg sm:lmf-left-auto sm:lmf-w-[340px] sm:lmf-max-w-[calc(100vw-32px)]"
      style={{ bottom: 88 }}
    >
      <h2 id={headingId} className="lmf-text-base lmf-font-semibold">
        {texts.heading}
      </h2>
      <p className="lmf-text-sm lmf-text-muted-foreground">{texts.body}</p>
      <div className="lmf-flex lmf-items-center lmf-gap-2">
        <Button size="sm" onClick={onKeep}>
          {texts.keep}
        </Button>
        <Button size="sm" variant="outline" onClick={onDelete}>
          {texts.remove}
        </Button>
      </div>
    </div>
  );
}
