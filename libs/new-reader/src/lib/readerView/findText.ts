// Finding a passage (a highlight's quote) in reader view's text, whatever the two made of line breaks,
// hyphens at line ends and curly quotes.

export interface Found {
  start: number;
  end: number;
}

/** The longest stretch of a passage looked for: a quote's start finds it, and a long one costs no more. */
export const PASSAGE_PREFIX = 120;

interface Normalised {
  text: string;
  /** For each kept character, its position in the original. */
  positions: number[];
}

const QUOTES: Record<string, string> = { '‘': "'", '’': "'", '“': '"', '”': '"' };

/** Without whitespace, without a hyphen between letters (up to 7 characters on, after blanks), and with straight quotes. */
function normalise(text: string): Normalised {
  let kept = '';
  const positions: number[] = [];
  for (let index = 0; index < text.length; index++) {
    const ch = text[index]!;
    if (/\s/.test(ch)) continue;
    if (ch === '-' && index > 0 && /\p{L}/u.test(text[index - 1]!) && /^\s*\p{L}/u.test(text.slice(index + 1, index + 8))) continue;
    kept += QUOTES[ch] ?? ch;
    positions.push(index);
  }
  return { text: kept, positions };
}

function find(text: string, passage: string, limit: number): Found | undefined {
  const wanted = normalise(passage.trim()).text.slice(0, limit);
  if (wanted.length < 2) return undefined;
  const within = normalise(text);
  const at = within.text.indexOf(wanted);
  if (at < 0) return undefined;
  return { start: within.positions[at]!, end: within.positions[at + wanted.length - 1]! + 1 };
}

/** Where the passage's start (its first 120 normalised characters) stands in the text. */
export const findText = (text: string, passage: string): Found | undefined => find(text, passage, PASSAGE_PREFIX);

/** Where the whole passage stands in the text. */
export const findWholeText = (text: string, passage: string): Found | undefined => find(text, passage, Infinity);
