// The texts of the keep-or-delete question about the notes the tour's practice made.

export interface AskedNote {
  /** The note's page, 0 when it has none. */
  page: number;
  selectedText?: string;
}

export interface PracticeQuestionTexts {
  heading: string;
  body: string;
  keep: string;
  remove: string;
}

const QUOTE_MAX = 60;

/** The note's words on one line, cut to their first 60 characters and "…" when longer. */
export function practiceQuote(text: string | undefined): string {
  const line = (text ?? '').replace(/\s+/g, ' ').trim();
  return line.length > QUOTE_MAX ? `${line.slice(0, QUOTE_MAX)}…` : line;
}

export function practiceQuestion(notes: readonly AskedNote[]): PracticeQuestionTexts {
  const one = notes[0];
  if (notes.length !== 1 || !one) {
    return {
      heading: 'Keep your practice notes?',
      body: 'The tour made these notes for you to practise with. Keep them with your other notes, or delete them and their comments.',
      keep: 'Keep them',
      remove: 'Delete them',
    };
  }
  const quote = practiceQuote(one.selectedText);
  const where = one.page > 0 ? ` on page ${one.page}` : '';
  const quoted = quote ? `: “${quote}”` : '';
  return {
    heading: 'Keep your practice note?',
    body: `The tour made a note${where} for you to practise with${quoted}. Keep it with your other notes, or delete it and its comments.`,
    keep: 'Keep it',
    remove: 'Delete it',
  };
}
