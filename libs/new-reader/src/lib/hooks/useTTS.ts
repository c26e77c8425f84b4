// Listen on the highlight card: reads the selected text with read aloud's voices and speed, an online
// voice while it can and the best device voice after, each sentence in its own language's voice. Only
// one voice speaks in the page: starting Listen pauses read aloud, and read aloud starting ends Listen.
import * as React from 'react';
import { useQueryClient } from '@tanstack/react-query';
import { trackEvent } from '@lumenleaf/common';
import { useBookLanguage } from '../readerView/language/useBookLanguage';
import { listenParts, listenPassage } from '../readerView/readAloud/listenParts';
import { announceStart, onOtherStart } from '../readerView/readAloud/readAloudRules';
import { sentenceVoice } from '../readerView/readAloud/sentenceVoice';
import { useReaderView } from '../readerView/ReaderViewProvider';
import { blockText as textOfBlocks } from '../readerView/readerText';
import { useReaderSource } from '../readerView/useReaderSource';
import { useAccessToken } from '../readerView/serviceTrouble';
import { createCloudSpeech, type CloudSpeech } from '../readerView/speech/cloudSpeech';
import { deviceSpeech } from '../readerView/speech/deviceSpeech';
import type { ReadAloudVoice, SpeechHandle } from '../readerView/speech/speechTypes';
import { ensureCloudVoices, useCloudVoicesState } from '../readerView/speech/useCloudVoicesState';
import { useDeviceVoices } from '../readerView/speech/useDeviceVoices';
import { allVoices, bestDeviceVoice, pickVoice } from '../readerView/speech/voices';

export const LISTEN_EVENT = 'Webapp/TextToSpeachUsed';

export interface UseTTSInput {
  disabled?: boolean;
  /** The selected text. */
  text?: string;
  /** The selection's page; else the page being read. */
  page?: number;
}

export interface UseTTS {
  handleListen?: () => void;
  handleStopAudio(): void;
  /** The text playing, or nothing. */
  playingAudio?: string;
}

export function useTTS({ disabled, text, page }: UseTTSInput): UseTTS {
  const client = useQueryClient();
  const token = useAccessToken();
  const lang = useBookLanguage();
  const { settings } = useReaderView();
  const source = useReaderSource();
  const id = React.useId();
  const cloud = React.useRef<CloudSpeech>();
  if (!cloud.current) cloud.current = createCloudSpeech(client, token);
  const cloudState = useCloudVoicesState(lang, cloud.current.available);
  const device = useDeviceVoices();
  const voices = React.useMemo(() => allVoices(cloud.current!.available ? cloudState.voices : [], device, lang), [cloudState.voices, device, lang]);
  const [playingAudio, setPlayingAudio] = React.useState<string>();
  const event = React.useRef(0);
  const speaking = React.useRef<SpeechHandle>();
  const latest = React.useRef({ voices, device, lang, settings, source, page });
  latest.current = { voices, device, lang, settings, source, page };

  const handleStopAudio = React.useCallback(() => {
    event.current += 1;
    speaking.current?.cancel();
    speaking.current = undefined;
    setPlayingAudio(undefined);
  }, []);

  const listen = React.useCallback(
    async (selected: string) => {
      trackEvent(LISTEN_EVENT);
      announceStart(id);
      cloud.current!.unlock();
      handleStopAudio();
      const mine = event.current;
      const current = () => mine === event.current;
      setPlayingAudio(selected);
      const now = latest.current;
      // A PDF's page text as reader view rebuilds it, so the selection is read in its whole sentences.
      let pageText: string | undefined;
      const at = now.page ?? now.source?.currentPage();
      if (now.source && !now.source.carriedFrom && at !== undefined) {
        pageText = await now.source.load(at).then(
          (blocks) => blocks.map((block) => textOfBlocks(block)).join('\n'),
          () => undefined,
        );
        if (!current()) return;
      }
      const passage = listenPassage(selected, pageText);
      const parts = listenParts(passage.text, passage.range, now.lang);
      let chosen: ReadAloudVoice | undefined = pickVoice(now.voices, now.settings.voice);
      let cloudFailed = false;
      const fallback = bestDeviceVoice(now.voices);
      for (let index = 0; index < parts.length && current(); index++) {
        const part = parts[index]!;
        const voice = await sentenceVoice({
          sentence: part.sentence,
          lang: now.lang,
          chosen: cloudFailed ? fallback : chosen,
          device: now.device,
          cloudFailed,
          privately: false,
          mixed: true,
          cloudVoices: (other) => ensureCloudVoices(client, other, token),
        });
        if (!current()) return;
        if (!voice) break;
        const outcome = await new Promise<'done' | 'unavailable' | 'failed'>((resolve) => {
          const onError = (error: string) => resolve(error.startsWith('unavailable') ? 'unavailable' : 'failed');
          if (voice.source === 'cloud') {
            speaking.current = cloud.current!.speak(part.sentence, {
              voiceId: voice.cloudId,
              rate: now.settings.rate,
              from: part.from,
              to: part.to,
              onEnd: () => resolve('done'),
              onError,
            });
            const next = parts[index + 1];
            if (next) cloud.current!.prefetch(next.sentence, voice.cloudId, false);
          } else {
            speaking.current = deviceSpeech.speak(part.stretch, { voice: voice.voice, rate: now.settings.rate, onEnd: () => resolve('done'), onError });
          }
        });
        if (!current()) return;
        if (outcome === 'unavailable' && voice.source === 'cloud' && fallback) {
          cloudFailed = true;
          chosen = fallback;
          index -= 1;
          continue;
        }
        if (outcome !== 'done') {
          console.warn('Listen stopped: the voice could not read the selection');
          break;
        }
      }
      if (current()) setPlayingAudio(undefined);
    },
    [client, token, id, handleStopAudio],
  );

  // Another reader starting, the selection changing or the card going ends Listen.
  React.useEffect(() => onOtherStart(id, handleStopAudio), [id, handleStopAudio]);
  React.useEffect(() => handleStopAudio, [text, handleStopAudio]);
  React.useEffect(() => () => cloud.current?.dispose(), []);

  const handleListen = React.useMemo(() => (disabled || !text ? undefined : () => void listen(text)), [disabled, text, listen]);
  return { handleListen, handleStopAudio, playingAudio };
}
