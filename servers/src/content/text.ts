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

const words = (
  'river town valley bridge heron stone water morning season map stream lake class ridge cloud bank ' +
  'island harbour forest meadow village mill road field hill garden orchard lantern window letter story ' +
  'teacher student reader writer journey winter summer autumn spring evening night shadow light colour ' +
  'quiet sudden gentle distant narrow broad ancient early late bright dark cold warm silver golden green ' +
  'walked carried followed noticed remembered gathered crossed opened listened wondered answered waited ' +
  'under over beside beyond between towards against through around after before while because although'
).split(' ');

/** A small seeded generator, so the same seed gives the same prose on every run. */
function seeded(seed: number): () => number {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

/**
 * Prose whose sentences do not repeat, `count` paragraphs of about `wordsPerParagraph` words: it packs
 * about as tightly as a real book's text, so a book made of it has a real book's size for its length.
 */
export function prose(seed: number, count: number, wordsPerParagraph = 70): string[] {
  const next = seeded(seed);
  const word = () => words[Math.floor(next() * words.length)]!;
  return Array.from({ length: count }, () => {
    const sentences: string[] = [];
    for (let total = 0; total < wordsPerParagraph; ) {
      const length = 6 + Math.floor(next() * 12);
      const sentence = Array.from({ length }, word).join(' ');
      sentences.push(`${sentence[0]!.toUpperCase()}${sentence.slice(1)}.`);
      total += length;
    }
    return sentences.join(' ');
  });
}
