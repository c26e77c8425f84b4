import { act, render, screen } from '@testing-library/react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import * as React from 'react';
import { Provider } from 'react-redux';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { READ_ALOUD_STARTED } from '../readerView/readAloud/readAloudRules';
import { DocumentWithExtrasProvider } from '../document/DocumentWithExtrasContext';
import { ReaderViewProvider } from '../readerView/ReaderViewProvider';
import { makeReaderStore } from '../testing/testStore';
import { LISTEN_EVENT, useTTS } from './useTTS';

const tracked = vi.hoisted(() => [] as string[]);
vi.mock('@lumenleaf/common', async (original) => ({ ...(await original<object>()), trackEvent: (name: string) => void tracked.push(name) }));

interface Utterance {
  text: string;
  onend?: () => void;
}
const spoken: Utterance[] = [];

beforeEach(() => {
  spoken.length = 0;
  tracked.length = 0;
  class FakeUtterance {
    lang = '';
    rate = 1;
    voice = null;
    onboundary = null;
    onend: (() => void) | null = null;
    onerror = null;
    constructor(readonly text: string) {}
  }
  vi.stubGlobal('SpeechSynthesisUtterance', FakeUtterance);
  Object.defineProperty(window, 'speechSynthesis', {
    configurable: true,
    value: {
      getVoices: () => [{ voiceURI: 'en', name: 'English', lang: 'en-US', localService: true, default: true }],
      addEventListener() {},
      removeEventListener() {},
      cancel() {},
      speak: (utterance: Utterance) => spoken.push(utterance),
    },
  });
});
afterEach(() => vi.unstubAllGlobals());

function Card({ text }: { text: string }) {
  const { handleListen, handleStopAudio, playingAudio } = useTTS({ text });
  return (
    <div>
      <button onClick={handleListen} disabled={!handleListen}>
        Listen
      </button>
      <button onClick={handleStopAudio}>Stop</button>
      <span data-testid="playing">{playingAudio ?? ''}</span>
    </div>
  );
}

function renderCard(text: string) {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  return render(
    <Provider store={makeReaderStore()}>
      <QueryClientProvider client={client}>
        <DocumentWithExtrasProvider>
          <ReaderViewProvider>
            <Card text={text} />
          </ReaderViewProvider>
        </DocumentWithExtrasProvider>
      </QueryClientProvider>
    </Provider>,
  );
}

describe('useTTS', () => {
  it('records its use, tells other readers, and reads the selection a sentence at a time with a device voice', async () => {
    const started = vi.fn();
    window.addEventListener(READ_ALOUD_STARTED, started);
    renderCard('The boats lay still. The children played.');
    await act(async () => screen.getByText('Listen').click());
    expect(tracked).toEqual([LISTEN_EVENT]);
    expect(started).toHaveBeenCalledTimes(1);
    await vi.waitFor(() => expect(spoken.map((each) => each.text)).toEqual(['The boats lay still.']));
    expect(screen.getByTestId('playing').textContent).toBe('The boats lay still. The children played.');
    await act(async () => spoken[0]!.onend?.());
    await vi.waitFor(() => expect(spoken.map((each) => each.text)).toEqual(['The boats lay still.', 'The children played.']));
    await act(async () => spoken[1]!.onend?.());
    await vi.waitFor(() => expect(screen.getByTestId('playing').textContent).toBe(''));
    window.removeEventListener(READ_ALOUD_STARTED, started);
  });

  it('ends when another reader starts', async () => {
    renderCard('One sentence. Another one.');
    await act(async () => screen.getByText('Listen').click());
    await vi.waitFor(() => expect(spoken).toHaveLength(1));
    act(() => void window.dispatchEvent(new CustomEvent(READ_ALOUD_STARTED, { detail: { id: 'reader-view' } })));
    expect(screen.getByTestId('playing').textContent).toBe('');
    await act(async () => spoken[0]!.onend?.());
    expect(spoken).toHaveLength(1);
  });
});
