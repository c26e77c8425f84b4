// Read aloud's fixed texts and small rules: the messages when a device voice takes over, the speed
// cycle, and the event that keeps one voice speaking in the whole page.
import { RATES, type ReadAloudRate } from '../readerViewSettings';
import type { ServiceTrouble } from '../serviceTrouble';

/** Read aloud and Listen take this module of the signed-in user. */
export const READ_ALOUD_MODULE = 'TTS';
export const READ_ALOUD_STARTED = 'lmf-read-aloud-started';
export const WORD_HIGHLIGHT = 'lmf-read-word';
export const SENTENCE_HIGHLIGHT = 'lmf-read-sentence';

export const FALLBACK_MESSAGES: Record<ServiceTrouble, string> = {
  limit: 'You’ve used today’s allowance of online voices, so a voice on this device is reading.',
  offline: 'Online voices need a connection, so a voice on this device is reading.',
  busy: 'Online voices are busy, so a voice on this device is reading.',
  absent: 'Online voices aren’t available, so a voice on this device is reading.',
  rejected: 'An online voice couldn’t read this, so a voice on this device is reading.',
  failed: 'Online voices aren’t working right now, so a voice on this device is reading.',
};

export const NO_DEVICE_VOICE = 'Read aloud stopped: there’s no voice on this device that can read this.';
export const TRY_ANOTHER_VOICE = 'Read aloud stopped. Try another voice from the voice button.';

/** The message for an "unavailable:" error, "failed"'s for a reason not known. */
export function fallbackMessage(error: string): string {
  const reason = error.replace(/^unavailable:/, '') as ServiceTrouble;
  return FALLBACK_MESSAGES[reason] ?? FALLBACK_MESSAGES.failed;
}

/** The speed after `rate`: 0.75, 1, 1.25, 1.5, 2, then 0.75 again. */
export function nextRate(rate: number): ReadAloudRate {
  const index = RATES.indexOf(rate as ReadAloudRate);
  return RATES[(index + 1) % RATES.length]!;
}

export const speedLabel = (rate: number) => `Speed ${rate} times. Change to ${nextRate(rate)} times`;

/** Tells every other reader that `id` started speaking. */
export function announceStart(id: string): void {
  window.dispatchEvent(new CustomEvent(READ_ALOUD_STARTED, { detail: { id } }));
}

/** Calls `onOther` when a reader other than `id` starts. */
export function onOtherStart(id: string, onOther: () => void): () => void {
  const listener = (event: Event) => {
    if ((event as CustomEvent<{ id?: string }>).detail?.id !== id) onOther();
  };
  window.addEventListener(READ_ALOUD_STARTED, listener);
  return () => window.removeEventListener(READ_ALOUD_STARTED, listener);
}
