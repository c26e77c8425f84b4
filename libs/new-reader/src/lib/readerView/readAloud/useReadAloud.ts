// Read aloud of one column: a sentence at a time from a place in the text, the spoken word highlighted
// and its sentence tinted, the word kept in view, on into the next blocks and pages. An online voice
// reads while it can; when it fails a device voice takes over for the rest of the visit, and the reader
// is told why. A sentence clearly in another language is read in that language's voice.
import * as React from 'react';
import { useQueryClient } from '@tanstack/react-query';
import { otherLanguage } from '../language/detectLang';
import { useDeviceVoices } from '../speech/useDeviceVoices';
import { sentenceVoice } from './sentenceVoice';
import { baseOf } from '../language/languageTags';
import { useAccessToken } from '../serviceTrouble';
import { blockText } from '../blockText';
import { characterAt } from '../characterAt';
import { createCloudSpeech, type CloudSpeech } from '../speech/cloudSpeech';
import { deviceSpeech } from '../speech/deviceSpeech';
import { nextSentence, previousSentenceStart, sentences, trim, wholeSentence, wordAt, words } from '../speech/sentences';
import type { ReadAloudVoice, SpeechHandle, Span } from '../speech/speechTypes';
import { cloudVoicesKey, ensureCloudVoices, useCloudVoicesState } from '../speech/useCloudVoicesState';
import { allVoices, bestDeviceVoice, pickVoice, privateVoice } from '../speech/voices';
import { clearMarks, hasCustomHighlights, markRange, rectsIn, type WordRect } from './readAloudHighlights';
import { announceStart, fallbackMessage, NO_DEVICE_VOICE, onOtherStart, SENTENCE_HIGHLIGHT, TRY_ANOTHER_VOICE, WORD_HIGHLIGHT } from './readAloudRules';

export type ReadAloudStatus = 'idle' | 'playing' | 'paused';

/** A page still loading after the text is waited for this long at most, looking every 300 ms. */
export const LOADING_WAIT_MS = 10_000;
const LOADING_LOOK_MS = 300;
/** Following comes back this long after the reader's last scroll, when the word is in view. */
export const REFOLLOW_MS = 800;

export interface ReadAloudInput {
  /** Tells this reader from every other one in the page. */
  id: string;
  area: HTMLElement | null;
  flow: HTMLElement | null;
  /** The positioned box inside the area that the word's rectangles are given in. */
  frame: HTMLElement | null;
  voiceId: string;
  rate: number;
  /** The language being read. */
  lang: string;
  lineFocus: { on: boolean; placeOn(range: Range): void; focusedRange(): Range | undefined };
  /** Scrolls the text as the column's own scroll. */
  scrollTo(top: number): void;
  /** The end of the text: true when the next page is coming. */
  onEndOfText(): boolean;
  /** A page of the text is still loading after what is shown. */
  loadingFollows?(): boolean;
  /** The reader's own text. */
  privately: boolean;
  tell(text: string): void;
  /** Sentences in other languages switch voice. */
  mixed?: boolean;
  /** Where play starts once, when nothing else says (the passage reader view opened at). */
  passageStart?(): Range | undefined;
}

interface Place {
  key: string;
  offset: number;
}

export interface ReadAloud {
  status: ReadAloudStatus;
  following: boolean;
  available: boolean;
  voicesKnown: boolean;
  voices: ReadAloudVoice[];
  voice?: ReadAloudVoice;
  /** The language everything is read in, when the reader chose one. */
  readIn?: string;
  setReadIn(lang: string | undefined): void;
  play(): void;
  pause(): void;
  stop(): void;
  back(): void;
  forward(): void;
  arm(): void;
  /** A tap at a point: reads from the word there while not idle; true when taken. */
  onTap(x: number, y: number): boolean;
  userScrolled(): void;
  backToReading(): void;
  startFrom(range: Range): void;
  pageTurned(): void;
  /** The shown text changed: a page being waited for has come. */
  resumeAtTop(): void;
  active: boolean;
  wordRects: WordRect[];
}

const blocksOf = (flow: HTMLElement | null): HTMLElement[] => (flow ? Array.from(flow.querySelectorAll<HTMLElement>('[data-block]')) : []);

export function useReadAloud(input: ReadAloudInput): ReadAloud {
  const client = useQueryClient();
  const token = useAccessToken();
  const [readIn, setReadInState] = React.useState<string>();
  const lang = readIn ?? input.lang;
  const cloudState = useCloudVoicesState(lang);
  const device = useDeviceVoices();
  const [cloudFailed, setCloudFailed] = React.useState(false);
  const [status, setStatus] = React.useState<ReadAloudStatus>('idle');
  const [following, setFollowing] = React.useState(true);
  const [wordRects, setWordRects] = React.useState<WordRect[]>([]);

  const cloud = React.useRef<CloudSpeech>();
  if (!cloud.current) cloud.current = createCloudSpeech(client, token);
  React.useEffect(() => () => cloud.current?.dispose(), []);

  const voices = React.useMemo(() => allVoices(cloudFailed ? [] : cloudState.voices, device, lang), [cloudFailed, cloudState.voices, device, lang]);
  const chosen = pickVoice(voices, input.voiceId);
  const voice = input.privately ? privateVoice(voices, chosen, cloudFailed) : chosen && chosen.source === 'cloud' && cloudFailed ? bestDeviceVoice(voices) : chosen;
  const available = !!voice && (voice.source === 'cloud' ? cloud.current.available : deviceSpeech.available);

  // What the speaking loop reads, kept current without restarting it.
  const latest = React.useRef({ input, voice, voices, cloudFailed, lang, readIn, device });
  latest.current = { input, voice, voices, cloudFailed, lang, readIn, device };

  const run = React.useRef(0);
  const place = React.useRef<Place>();
  const speaking = React.useRef<SpeechHandle>();
  const noWordsFrom = React.useRef<string>();
  const waitingForPage = React.useRef(false);
  const passageUsed = React.useRef(false);
  const startAt = React.useRef<Place>();
  const statusRef = React.useRef(status);
  statusRef.current = status;
  const followingRef = React.useRef(following);
  followingRef.current = following;
  const spoken = React.useRef<Range>();

  const setStatusNow = (next: ReadAloudStatus) => {
    statusRef.current = next;
    setStatus(next);
  };

  const cancelSpeech = () => {
    run.current += 1;
    speaking.current?.cancel();
    speaking.current = undefined;
  };

  const clearHighlights = () => {
    clearMarks();
    spoken.current = undefined;
    setWordRects([]);
  };

  const blockByKey = (key: string) => blocksOf(latest.current.input.flow).find((block) => block.getAttribute('data-block') === key);

  const keepInView = (range: Range) => {
    const { area, lineFocus, scrollTo } = latest.current.input;
    if (!area || !followingRef.current) return;
    const rect = range.getBoundingClientRect();
    const box = area.getBoundingClientRect();
    if (lineFocus.on) {
      const middle = rect.top + rect.height / 2;
      const areaMiddle = box.top + area.clientHeight / 2;
      if (middle > areaMiddle || rect.top < box.top + rect.height) scrollTo(area.scrollTop + middle - areaMiddle);
      lineFocus.placeOn(range);
      return;
    }
    const height = area.clientHeight;
    if (rect.top < box.top + height * 0.1 || rect.bottom > box.top + height * 0.75) scrollTo(area.scrollTop + rect.top - box.top - height * 0.3);
  };

  const showWord = (block: HTMLElement, span: Span | undefined, sentence: Range | undefined) => {
    const shown = blockText(block);
    const range = span ? shown.rangeOf(span.start, span.end) : undefined;
    spoken.current = range ?? sentence;
    if (hasCustomHighlights()) markRange(WORD_HIGHLIGHT, range);
    else {
      const frame = latest.current.input.frame;
      setWordRects(range && frame ? rectsIn(range, frame) : []);
    }
    const inView = range ?? sentence;
    if (inView) keepInView(inView);
  };

  const showSentence = (block: HTMLElement, span: Span) => {
    const range = blockText(block).rangeOf(span.start, span.end);
    if (hasCustomHighlights()) markRange(SENTENCE_HIGHLIGHT, range);
    return range;
  };

  const voiceFor = async (sentence: string, mine: number): Promise<ReadAloudVoice | undefined> => {
    const now = latest.current;
    const picked = await sentenceVoice({
      sentence,
      lang: now.lang,
      chosen: now.voice,
      device: now.device,
      cloudFailed: now.cloudFailed,
      privately: now.input.privately,
      mixed: !now.readIn && now.input.mixed !== false,
      cloudVoices: (other) => ensureCloudVoices(client, other, token),
    });
    return mine === run.current ? picked : undefined;
  };

  const prefetchAfter = (block: HTMLElement, text: string, end: number, reading: ReadAloudVoice) => {
    if (reading.source !== 'cloud') return;
    let next = nextSentence(text, end, latest.current.lang);
    let nextText = text;
    if (!next) {
      const blocks = blocksOf(latest.current.input.flow);
      const following = blocks[blocks.indexOf(block) + 1];
      if (!following) return;
      nextText = blockText(following).text;
      next = nextSentence(nextText, 0, latest.current.lang);
      if (!next) return;
    }
    const whole = wholeSentence(nextText, next, latest.current.lang).sentence;
    const sentenceText = nextText.slice(whole.start, whole.end);
    const other = latest.current.readIn || latest.current.input.mixed === false ? undefined : otherLanguage(sentenceText, latest.current.lang);
    if (other && baseOf(other) !== baseOf(latest.current.lang)) {
      if (!client.getQueryData(cloudVoicesKey(other))) void ensureCloudVoices(client, other, token);
      return;
    }
    cloud.current!.prefetch(sentenceText, reading.cloudId, latest.current.input.privately);
  };

  const stopWith = (message?: string) => {
    cancelSpeech();
    place.current = undefined;
    waitingForPage.current = false;
    clearHighlights();
    setStatusNow('idle');
    if (message) latest.current.input.tell(message);
  };

  const speakFrom = (from: Place, waitedMs = 0, forced?: ReadAloudVoice) => {
    cancelSpeech();
    const mine = run.current;
    const block = blockByKey(from.key);
    if (!block) return stopWith();
    place.current = from;
    const shown = blockText(block);
    const text = shown.text;
    const reading = latest.current.lang;
    const sentence = nextSentence(text, from.offset, reading);
    if (!sentence) {
      const blocks = blocksOf(latest.current.input.flow);
      const next = blocks[blocks.indexOf(block) + 1];
      if (next) return speakFrom({ key: next.getAttribute('data-block')!, offset: 0 });
      if (latest.current.input.loadingFollows?.() && waitedMs < LOADING_WAIT_MS) {
        setTimeout(() => mine === run.current && speakFrom(from, waitedMs + LOADING_LOOK_MS, forced), LOADING_LOOK_MS);
        return;
      }
      clearHighlights();
      if (latest.current.input.onEndOfText()) {
        waitingForPage.current = true;
        place.current = undefined;
        return;
      }
      return stopWith();
    }
    const sentenceRange = showSentence(block, sentence);
    const firstWord = wordAt(text, sentence.start, reading);
    place.current = { key: from.key, offset: sentence.start };
    const sentenceText = text.slice(sentence.start, sentence.end);
    void (async () => {
      const chosen = forced ?? (await voiceFor(sentenceText, mine));
      if (mine !== run.current) return;
      if (!chosen) return stopWith(deviceSpeech.available ? TRY_ANOTHER_VOICE : NO_DEVICE_VOICE);
      const marksSentence = noWordsFrom.current === chosen.id;
      showWord(block, marksSentence ? undefined : firstWord && firstWord.start < sentence.end ? firstWord : undefined, sentenceRange);
      const onEnd = () => {
        if (mine !== run.current) return;
        speakFrom({ key: from.key, offset: sentence.end }, 0, forced);
      };
      const onError = (error: string) => {
        if (mine !== run.current) return;
        const now = latest.current;
        const fallback = bestDeviceVoice(allVoices([], now.device, now.lang));
        if (chosen.source === 'cloud' && error.startsWith('unavailable') && !now.cloudFailed && fallback && deviceSpeech.available) {
          latest.current = { ...now, cloudFailed: true, voice: fallback };
          setCloudFailed(true);
          now.input.tell(fallbackMessage(error));
          speakFrom(place.current ?? from, 0, fallback);
          return;
        }
        stopWith(!deviceSpeech.available || !fallback ? NO_DEVICE_VOICE : TRY_ANOTHER_VOICE);
      };
      const wordFrom = (start: number) => {
        const at = wordAt(text, start, reading);
        place.current = { key: from.key, offset: start };
        showWord(block, at, sentenceRange);
      };
      if (chosen.source === 'cloud') {
        const whole = wholeSentence(text, sentence, reading);
        const wholeText = text.slice(whole.sentence.start, whole.sentence.end);
        speaking.current = cloud.current!.speak(wholeText, {
          voiceId: chosen.cloudId,
          rate: latest.current.input.rate,
          from: whole.offset,
          privately: latest.current.input.privately,
          onWord: (start) => wordFrom(whole.sentence.start + start),
          onEnd,
          onError,
        });
      } else {
        speaking.current = deviceSpeech.speak(sentenceText, {
          voice: chosen.voice,
          rate: latest.current.input.rate,
          lang: chosen.lang,
          onWord: (index) => {
            if (noWordsFrom.current !== chosen.id) wordFrom(sentence.start + index);
          },
          onNoWords: () => {
            if (mine !== run.current) return;
            noWordsFrom.current = chosen.id;
            showWord(block, undefined, sentenceRange);
          },
          onEnd,
          onError,
        });
      }
      prefetchAfter(block, text, sentence.end, chosen);
    })();
  };

  /** Where play starts when nothing is held: the passage once, line focus's line, else the first line on screen. */
  const startPlace = (): Place | undefined => {
    const { flow, area, lineFocus, passageStart } = latest.current.input;
    const fromRange = (range: Range | undefined): Place | undefined => {
      const block = range?.startContainer.parentElement?.closest<HTMLElement>('[data-block]');
      if (!range || !block || !flow?.contains(block)) return undefined;
      const offset = blockText(block).offsetOf(range.startContainer, range.startOffset);
      return offset === undefined ? undefined : { key: block.getAttribute('data-block')!, offset };
    };
    if (startAt.current) return startAt.current;
    if (!passageUsed.current) {
      passageUsed.current = true;
      const passage = fromRange(passageStart?.());
      if (passage) return passage;
    }
    if (lineFocus.on) {
      const range = lineFocus.focusedRange();
      const focused = fromRange(range);
      if (range && focused) return lineStart(range, focused);
    }
    if (!area) return undefined;
    const top = area.getBoundingClientRect().top;
    const block = blocksOf(flow).find((candidate) => candidate.getBoundingClientRect().bottom > top + 8);
    if (!block) return undefined;
    const shown = blockText(block);
    for (const word of words(shown.text, latest.current.lang)) {
      const range = shown.rangeOf(word.start, word.end);
      if (range && range.getBoundingClientRect().top >= top) return { key: block.getAttribute('data-block')!, offset: word.start };
    }
    return { key: block.getAttribute('data-block')!, offset: 0 };
  };

  /** The first word on the line of `range`. */
  const lineStart = (range: Range, at: Place): Place => {
    const block = blockByKey(at.key);
    if (!block) return at;
    const line = range.getBoundingClientRect();
    const shown = blockText(block);
    for (const word of words(shown.text, latest.current.lang)) {
      const rect = shown.rangeOf(word.start, word.end)?.getBoundingClientRect();
      if (rect && Math.abs(rect.top + rect.height / 2 - (line.top + line.height / 2)) < Math.max(line.height, rect.height) / 2) return { key: at.key, offset: word.start };
    }
    return at;
  };

  const play = () => {
    const now = latest.current;
    if (!now.voice) return;
    announceStart(now.input.id);
    cloud.current!.unlock();
    setFollowing(true);
    followingRef.current = true;
    const from = place.current ?? startPlace();
    startAt.current = undefined;
    if (!from) return;
    setStatusNow('playing');
    speakFrom(from);
  };

  const pause = () => {
    if (statusRef.current !== 'playing') return;
    cancelSpeech();
    waitingForPage.current = false;
    setStatusNow('paused');
  };

  const stop = () => {
    stopWith();
    setReadInState(undefined);
  };

  const arm = () => {
    if (statusRef.current === 'idle') setStatusNow('paused');
  };

  const moveTo = (to: Place) => {
    if (statusRef.current === 'playing') return speakFrom(to);
    cancelSpeech();
    place.current = to;
    const block = blockByKey(to.key);
    if (!block) return;
    const text = blockText(block).text;
    const sentence = nextSentence(text, to.offset, latest.current.lang);
    if (!sentence) return;
    const range = showSentence(block, sentence);
    showWord(block, wordAt(text, to.offset, latest.current.lang), range);
  };

  const back = () => {
    const at = place.current;
    if (!at) return;
    const block = blockByKey(at.key);
    if (!block) return;
    const before = previousSentenceStart(blockText(block).text, at.offset, latest.current.lang);
    if (before !== undefined) return moveTo({ key: at.key, offset: before });
    const blocks = blocksOf(latest.current.input.flow);
    const previous = blocks[blocks.indexOf(block) - 1];
    if (!previous) return moveTo({ key: at.key, offset: 0 });
    const text = blockText(previous).text;
    const last = sentences(text, latest.current.lang).map((span) => trim(text, span)).filter((span) => span.end > span.start).pop();
    moveTo({ key: previous.getAttribute('data-block')!, offset: last?.start ?? 0 });
  };

  const forward = () => {
    const at = place.current;
    if (!at) return;
    const block = blockByKey(at.key);
    if (!block) return;
    const text = blockText(block).text;
    const sentence = nextSentence(text, at.offset, latest.current.lang);
    const end = sentence?.end ?? text.length;
    const next = nextSentence(text, end, latest.current.lang);
    if (next) return moveTo({ key: at.key, offset: next.start });
    const blocks = blocksOf(latest.current.input.flow);
    const after = blocks[blocks.indexOf(block) + 1];
    if (after) return moveTo({ key: after.getAttribute('data-block')!, offset: 0 });
    if (statusRef.current === 'playing') speakFrom({ key: at.key, offset: text.length });
  };

  const onTap = (x: number, y: number): boolean => {
    const { flow } = latest.current.input;
    if (statusRef.current === 'idle' || !flow) return false;
    const selection = window.getSelection();
    if (selection && !selection.isCollapsed) return false;
    const range = characterAt(x, y, flow);
    const block = range?.startContainer.parentElement?.closest<HTMLElement>('[data-block]');
    if (!range || !block) return false;
    const offset = blockText(block).offsetOf(range.startContainer, range.startOffset);
    if (offset === undefined) return false;
    moveTo({ key: block.getAttribute('data-block')!, offset });
    return true;
  };

  const refollowTimer = React.useRef<ReturnType<typeof setTimeout>>();
  const userScrolled = () => {
    if (statusRef.current === 'idle') return;
    if (latest.current.input.lineFocus.on) {
      cancelSpeech();
      place.current = undefined;
      clearHighlights();
      setStatusNow('paused');
      return;
    }
    setFollowing(false);
    followingRef.current = false;
    clearTimeout(refollowTimer.current);
    refollowTimer.current = setTimeout(() => {
      const area = latest.current.input.area;
      const word = spoken.current;
      if (!area || !word) return;
      const rect = word.getBoundingClientRect();
      const box = area.getBoundingClientRect();
      if (rect.top >= box.top && rect.bottom <= box.bottom) {
        setFollowing(true);
        followingRef.current = true;
      }
    }, REFOLLOW_MS);
  };
  React.useEffect(() => () => clearTimeout(refollowTimer.current), []);

  const backToReading = () => {
    setFollowing(true);
    followingRef.current = true;
    if (spoken.current) keepInView(spoken.current);
  };

  const startFrom = (range: Range) => {
    const block = range.startContainer.parentElement?.closest<HTMLElement>('[data-block]');
    const offset = block ? blockText(block).offsetOf(range.startContainer, range.startOffset) : undefined;
    if (block && offset !== undefined) startAt.current = { key: block.getAttribute('data-block')!, offset };
  };

  const pageTurned = () => {
    passageUsed.current = true;
    if (statusRef.current === 'idle') return;
    const wasPlaying = statusRef.current === 'playing';
    cancelSpeech();
    place.current = undefined;
    clearHighlights();
    waitingForPage.current = wasPlaying;
  };

  const resumeAtTop = () => {
    if (!waitingForPage.current || statusRef.current !== 'playing') return;
    const first = blocksOf(latest.current.input.flow)[0];
    if (first) {
      waitingForPage.current = false;
      speakFrom({ key: first.getAttribute('data-block')!, offset: 0 });
      return;
    }
    if (latest.current.input.loadingFollows?.()) return;
    if (!latest.current.input.onEndOfText()) stopWith();
  };

  const setReadIn = (chosenLang: string | undefined) => setReadInState(chosenLang);
  // A "Read in" language without any voice here goes back to automatic.
  const readInVoiceless = !!readIn && cloudState.known && voices.length === 0;
  React.useEffect(() => {
    if (!readInVoiceless || !readIn) return;
    const name = new Intl.DisplayNames([navigator.language || 'en'], { type: 'language' }).of(readIn) ?? readIn;
    setReadInState(undefined);
    latest.current.input.tell(`There’s no ${name} voice here, so each sentence is read in its own language.`);
  }, [readInVoiceless, readIn]);

  // A change of voice or speed while playing restarts from the current word.
  const voiceKey = `${voice?.id ?? ''}|${input.rate}`;
  const lastVoiceKey = React.useRef(voiceKey);
  React.useEffect(() => {
    if (lastVoiceKey.current === voiceKey) return;
    lastVoiceKey.current = voiceKey;
    noWordsFrom.current = undefined;
    if (statusRef.current === 'playing' && place.current) speakFrom(place.current);
  });

  // Another reader starting pauses this one; closing stops speaking.
  const pauseNow = React.useRef(pause);
  pauseNow.current = pause;
  React.useEffect(() => onOtherStart(input.id, () => statusRef.current === 'playing' && pauseNow.current()), [input.id]);
  React.useEffect(
    () => () => {
      run.current += 1;
      speaking.current?.cancel();
      clearMarks();
    },
    [],
  );

  return {
    status,
    following,
    available,
    voicesKnown: cloudState.known,
    voices,
    voice,
    readIn,
    setReadIn,
    play,
    pause,
    stop,
    back,
    forward,
    arm,
    onTap,
    userScrolled,
    backToReading,
    startFrom,
    pageTurned,
    resumeAtTop,
    active: status === 'playing' || (status === 'paused' && !!place.current),
    wordRects,
  };
}
