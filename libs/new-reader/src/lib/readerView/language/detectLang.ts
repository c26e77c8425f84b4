// Working out a text's language on the device, without sending the text anywhere: by its script where
// the script settles it, else by common words and telling letters of the languages written in Latin
// letters. Also whether a sentence is clearly in another language than its text, and where inside one
// run of text the language changes (a worksheet's instruction run into its examples).
import { baseOf } from './languageTags';

export interface Detected {
  lang: string;
  /** The answer is clear. */
  sure: boolean;
  /** For Latin-script text: language → score. */
  scores?: Record<string, number>;
}

type Range = readonly [number, number];

/** Scripts that settle the language, in the order ties are broken. */
export const SCRIPTS: ReadonlyArray<{ lang: string; ranges: readonly Range[] }> = [
  { lang: 'ko', ranges: [[0xac00, 0xd7af], [0x1100, 0x11ff]] },
  { lang: 'ja', ranges: [[0x3040, 0x30ff]] },
  { lang: 'zh', ranges: [[0x4e00, 0x9fff], [0x3400, 0x4dbf]] },
  { lang: 'ar', ranges: [[0x0600, 0x06ff], [0x0750, 0x077f]] },
  { lang: 'he', ranges: [[0x0590, 0x05ff]] },
  { lang: 'hi', ranges: [[0x0900, 0x097f]] },
  { lang: 'bn', ranges: [[0x0980, 0x09ff]] },
  { lang: 'pa', ranges: [[0x0a00, 0x0a7f]] },
  { lang: 'gu', ranges: [[0x0a80, 0x0aff]] },
  { lang: 'ta', ranges: [[0x0b80, 0x0bff]] },
  { lang: 'te', ranges: [[0x0c00, 0x0c7f]] },
  { lang: 'kn', ranges: [[0x0c80, 0x0cff]] },
  { lang: 'ml', ranges: [[0x0d00, 0x0d7f]] },
  { lang: 'si', ranges: [[0x0d80, 0x0dff]] },
  { lang: 'th', ranges: [[0x0e00, 0x0e7f]] },
  { lang: 'lo', ranges: [[0x0e80, 0x0eff]] },
  { lang: 'my', ranges: [[0x1000, 0x109f]] },
  { lang: 'km', ranges: [[0x1780, 0x17ff]] },
  { lang: 'el', ranges: [[0x0370, 0x03ff]] },
  { lang: 'ru', ranges: [[0x0400, 0x04ff]] },
  { lang: 'hy', ranges: [[0x0530, 0x058f]] },
  { lang: 'ka', ranges: [[0x10a0, 0x10ff]] },
  { lang: 'am', ranges: [[0x1200, 0x137f]] },
];

const LATIN: readonly Range[] = [[0x41, 0x5a], [0x61, 0x7a], [0xc0, 0x24f], [0x1e00, 0x1eff]];

const words = (list: string) => new Set(list.split(', '));

/** Common words of the languages written in Latin letters; each one found scores 1 for its language. */
export const WORDS: Readonly<Record<string, ReadonlySet<string>>> = {
  en: words(
    'the, and, is, of, to, in, it, you, that, was, for, are, with, this, have, over, what, my, i, he, she, they, we, hello, these, those, into, from, your, each, which, their, there, will, would, can, could, should, how, when, where, why, answer, write, read, following, below, about, before, after, does, say, often, not, but, who, some, be, use, look, listen, match, complete',
  ),
  fr: words(
    'le, la, les, et, est, un, une, des, du, que, je, il, elle, pas, pour, sur, avec, dans, nous, vous, bonjour, ce, qui, ne, mon, mes, au, aux, très, mais, où, suis, sont, ai, fais, fait, souvent, jamais, toujours, quelquefois, parfois, beaucoup, aussi, chez, fois, par',
  ),
  es: words('el, la, los, las, y, es, un, una, que, de, en, por, para, con, no, yo, hola, muy, está, pero, como, del'),
  de: words('der, die, das, und, ist, ein, eine, nicht, ich, du, sie, mit, auf, den, dem, zu, auch, hallo, wir, es, von'),
  it: words('il, lo, gli, e, è, un, una, che, di, non, per, con, sono, ciao, della, io, mi, ma, anche, questo'),
  pt: words('o, os, as, e, é, um, uma, que, não, de, do, da, em, para, com, eu, olá, você, muito, mas, ao'),
  nl: words('de, het, een, en, is, van, niet, ik, je, dat, op, met, voor, zijn, hallo, wij, maar, ook, naar'),
  id: words('yang, dan, di, ini, itu, saya, tidak, ada, dengan, untuk, dari, ke, akan, kamu, apa, juga, halo, sudah, bisa'),
  pl: words('i, w, nie, na, się, jest, to, że, z, do, jak, ale, tak, czy, dzień, cześć, ja, ty, jestem'),
  tr: words('ve, bir, bu, da, de, ne, için, ben, sen, çok, merhaba, var, yok, ile, gibi, ama, olarak, mi, değil'),
  tl: words('ang, ng, sa, mga, ay, na, at, ako, ikaw, siya, hindi, po, ito, kumusta, salamat, may, para'),
  sv: words('och, är, att, det, som, en, på, jag, inte, med, för, har, hej, av, till, men, om, vi'),
};

/** Letters that tell a language; each one found scores 2 for it. */
export const TELLING_LETTERS: Readonly<Record<string, string>> = {
  ß: 'de',
  ñ: 'es',
  '¿': 'es',
  '¡': 'es',
  ã: 'pt',
  õ: 'pt',
  ł: 'pl',
  ą: 'pl',
  ę: 'pl',
  ś: 'pl',
  ź: 'pl',
  ż: 'pl',
  ń: 'pl',
  ı: 'tr',
  ş: 'tr',
  ğ: 'tr',
  å: 'sv',
  œ: 'fr',
};

/** The longest stretch of a text looked at. */
export const DETECTED_CHARACTERS = 4000;

const inRanges = (code: number, ranges: readonly Range[]) => ranges.some(([low, high]) => code >= low && code <= high);

const VIETNAMESE = new Set(['ơ', 'ư', 'ă', 'đ', 'Ơ', 'Ư', 'Ă', 'Đ']);
for (let code = 0x1ea1; code <= 0x1ef9; code += 2) {
  VIETNAMESE.add(String.fromCodePoint(code));
  VIETNAMESE.add(String.fromCodePoint(code - 1));
}

const WORD = /[\p{L}'’]+/gu;

function scriptAnswer(lang: string, count: number, text: string): Detected {
  let answer = lang;
  if (lang === 'zh' && /[\u3040-\u30ff]/.test(text)) answer = 'ja';
  else if (lang === 'ru' && /[іїєґІЇЄҐ]/.test(text)) answer = 'uk';
  else if (lang === 'ar' && /[پچژگ]/.test(text)) answer = /[ٹڈڑںے]/.test(text) ? 'ur' : 'fa';
  return { lang: answer, sure: count >= 2 };
}

/** The text's language, or nothing when it does not say. */
export function detectLang(whole: string): Detected | undefined {
  const text = whole.slice(0, DETECTED_CHARACTERS);
  let latin = 0;
  let vietnamese = 0;
  const counts = SCRIPTS.map(() => 0);
  for (const ch of text) {
    const code = ch.codePointAt(0)!;
    if (inRanges(code, LATIN)) latin++;
    if (VIETNAMESE.has(ch)) vietnamese++;
    const script = SCRIPTS.findIndex((entry) => inRanges(code, entry.ranges));
    if (script >= 0) counts[script]!++;
  }
  let best = 0;
  counts.forEach((count, index) => {
    if (count > counts[best]!) best = index;
  });
  if (counts[best]! > 0 && counts[best]! >= latin) return scriptAnswer(SCRIPTS[best]!.lang, counts[best]!, text);
  if (latin < 3) return undefined;
  if (vietnamese >= 2) return { lang: 'vi', sure: true };

  const scores = new Map<string, number>();
  const score = (lang: string, points: number) => scores.set(lang, (scores.get(lang) ?? 0) + points);
  const lower = text.toLowerCase();
  for (const [word] of lower.matchAll(WORD)) {
    const bare = word.replace(/’/g, "'");
    for (const [lang, list] of Object.entries(WORDS)) if (list.has(bare)) score(lang, 1);
  }
  for (const ch of lower) {
    const lang = TELLING_LETTERS[ch];
    if (lang) score(lang, 2);
  }
  // A stable sort keeps languages of equal scores in the order they were first scored.
  const ranked = [...scores].filter(([, points]) => points > 0).sort((a, b) => b[1] - a[1]);
  const top = ranked[0];
  if (!top) return undefined;
  const second = ranked[1]?.[1] ?? 0;
  return { lang: top[0], sure: top[1] >= 2 && top[1] >= 1.5 * second + 1, scores: Object.fromEntries(ranked) };
}

/** Whether a detection is clearly not in language `lang`. */
export function clearlyNot(detected: Detected, lang: string): boolean {
  const base = baseOf(lang);
  if (baseOf(detected.lang) === base) return false;
  if (detected.sure) return true;
  const scores = detected.scores ?? {};
  const own = scores[detected.lang] ?? 0;
  const rivals = Object.entries(scores).some(([other, points]) => other !== detected.lang && points >= own);
  return own >= 2 && !rivals && !scores[base];
}

/** A sentence's language when it is clearly another than the text's, else nothing. */
export function otherLanguage(sentence: string, textLang: string): string | undefined {
  const detected = detectLang(sentence);
  return detected && clearlyNot(detected, textLang) ? detected.lang : undefined;
}

/** Past this many words only capitalised words are tried as split points. */
export const SPLIT_ALL_WORDS_UP_TO = 60;
export const MAX_BREAK_DEPTH = 4;

const CAPITALISED = /^\p{Lu}/u;
const RUN_ON_MARK = /[:;,–—-]\s*$/;

/** The offsets in a text where its language changes, possibly none. */
export function languageBreaks(text: string, depth = 0): number[] {
  if (depth > MAX_BREAK_DEPTH) return [];
  const found = [...text.matchAll(WORD)].map((match) => ({ word: match[0], at: match.index }));
  if (found.length < 4) return [];
  let best: { at: number; score: number } | undefined;
  for (let index = 2; index <= found.length - 3; index++) {
    const { word, at } = found[index]!;
    const capitalised = CAPITALISED.test(word);
    if (found.length > SPLIT_ALL_WORDS_UP_TO && !capitalised) continue;
    const before = text.slice(0, at);
    const first = detectLang(before);
    const second = detectLang(text.slice(at));
    if (!first || !second || !clearlyNot(first, second.lang) || !clearlyNot(second, first.lang)) continue;
    const common = WORDS[baseOf(second.lang)]?.has(word.toLowerCase().replace(/’/g, "'")) ?? false;
    const score = 1 + (capitalised ? 2 : 0) + (common ? 1 : 0) + (RUN_ON_MARK.test(before) ? 1 : 0);
    if (!best || score > best.score) best = { at, score };
  }
  if (!best) return [];
  const at = best.at;
  return [at, ...languageBreaks(text.slice(at), depth + 1).map((offset) => offset + at)];
}
