// Readable filler text for the generated books: whole sentences, so search and text selection have
// words to find, and each chapter's text differs.
const sentences = [
  'The river bends twice before it reaches the town.',
  'Students measured the depth of the water every morning.',
  'A heron waited on the stones near the old bridge.',
  'Rain in the hills arrives in the valley two days later.',
  'The map shows every stream that feeds the lake.',
  'Notes written in the margin help the next reader.',
  'Clouds gathered over the ridge as the class walked home.',
  'Each season leaves a different line on the riverbank.',
];

export function paragraphs(chapter: number, count = 4): string[] {
  return Array.from({ length: count }, (_, p) =>
    Array.from({ length: 5 }, (_, s) => sentences[(chapter * 3 + p * 5 + s) % sentences.length]).join(' '),
  );
}
