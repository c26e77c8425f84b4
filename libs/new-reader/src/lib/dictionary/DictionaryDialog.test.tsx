import * as React from 'react';
import { act, screen, waitFor } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { routeFetchTo } from '../../../../api-client/src/testing/networkSetup';
import type { ScriptedFetch } from '../../../../api-client/src/testing/scriptedFetch';
import type { SelectionState } from '../selection/TextSelectionProvider';
import { renderInReader } from '../testing/renderReader';
import { ConnectedDictionaryDialog } from './DictionaryDialog';
import { dictionaryDescription, isUsableQuery } from './dictionaryQuery';

describe('the query', () => {
  it.each([
    ['', false, 'Select a word or short phrase to look it up.'],
    ['river', true, '“river”'],
    ['a'.repeat(199), true, `“${'a'.repeat(199)}”`],
    ['a'.repeat(200), false, 'That’s too long to look up. Select a word or short phrase.'],
  ])('%#', (query, usable, description) => {
    expect(isUsableQuery(query)).toBe(usable);
    expect(dictionaryDescription(query)).toBe(description);
  });
});

/** A network whose dictionary answers stream pieces the test releases one by one. */
function streamingNetwork() {
  const urls: URL[] = [];
  const streams: { push(text: string): void; end(): void; fail(): void }[] = [];
  let answer: (url: URL) => Response | Promise<Response> = () => {
    let controller!: ReadableStreamDefaultController<Uint8Array>;
    const body = new ReadableStream<Uint8Array>({ start: (made) => void (controller = made) });
    streams.push({
      push: (text) => controller.enqueue(new TextEncoder().encode(text)),
      end: () => controller.close(),
      fail: () => controller.error(new Error('connection reset')),
    });
    return new Response(body, { status: 200, headers: { 'content-type': 'text/plain; charset=utf-8' } });
  };
  const network = {
    requests: [],
    fetch: async (input: string | URL | Request) => {
      const url = new URL(typeof input === 'string' ? input : input instanceof URL ? input.href : input.url, 'http://api.test');
      urls.push(url);
      return answer(url);
    },
  } as unknown as ScriptedFetch;
  routeFetchTo(network);
  return { urls, streams, answerWith: (make: typeof answer) => void (answer = make) };
}

const selection = (text: string) => ({ selectedText: text }) as SelectionState;

function Host({ text, open }: { text: string; open: boolean }) {
  return <ConnectedDictionaryDialog open={open} onClose={() => {}} selectionState={selection(text)} />;
}

const definition = () => document.querySelector('[data-definition]')?.textContent;

describe('the dictionary dialog', () => {
  it('shows the definition as it streams, the text sent intact', async () => {
    const network = streamingNetwork();
    renderInReader(<Host text="  salt & pepper " open />, { token: 'tok' });
    expect(screen.getByText('“salt & pepper”')).toBeInTheDocument();
    await waitFor(() => expect(network.streams).toHaveLength(1));
    expect(network.urls[0]!.pathname).toBe('/api/v14/dictionary');
    expect(network.urls[0]!.searchParams.get('text')).toBe('salt & pepper');
    act(() => network.streams[0]!.push('salt & pepper\n'));
    await waitFor(() => expect(definition()).toBe('salt & pepper\n'));
    act(() => network.streams[0]!.push('1. Seasoning.\n'));
    await waitFor(() => expect(definition()).toBe('salt & pepper\n1. Seasoning.\n'));
    act(() => network.streams[0]!.end());
  });

  it.each([
    ['an error status', () => new Response('no', { status: 500 })],
    ['no connection', () => Promise.reject(new TypeError('Failed to fetch'))],
  ])('says it could not look the word up on %s', async (_name, answer) => {
    const network = streamingNetwork();
    network.answerWith(answer);
    renderInReader(<Host text="river" open />, { token: 'tok' });
    expect(await screen.findByRole('heading', { name: 'Couldn’t look that up. Check your connection and try again.' })).toBeInTheDocument();
  });

  it('drops what came once the stream breaks part-way', async () => {
    const network = streamingNetwork();
    renderInReader(<Host text="river" open />, { token: 'tok' });
    await waitFor(() => expect(network.streams).toHaveLength(1));
    act(() => network.streams[0]!.push('river\n'));
    await waitFor(() => expect(definition()).toBe('river\n'));
    act(() => network.streams[0]!.fail());
    expect(await screen.findByRole('heading', { name: /Couldn’t look that up/ })).toBeInTheDocument();
    expect(definition()).toBeUndefined();
  });

  it('says so when the answer is empty', async () => {
    const network = streamingNetwork();
    network.answerWith(() => new Response('', { status: 200 }));
    renderInReader(<Host text="zzz" open />, { token: 'tok' });
    expect(await screen.findByText('No definition found.')).toBeInTheDocument();
  });

  it('sends nothing for a text too long, and never shows the last word for the next', async () => {
    const network = streamingNetwork();
    const { rerender } = renderInReader(<Host text={'a'.repeat(200)} open />, { token: 'tok' });
    expect(screen.getByText('That’s too long to look up. Select a word or short phrase.')).toBeInTheDocument();
    expect(network.urls).toHaveLength(0);

    rerender(<Host text="river" open={false} />);
    rerender(<Host text="river" open />);
    await waitFor(() => expect(network.streams).toHaveLength(1));
    act(() => network.streams[0]!.push('river\n'));
    act(() => network.streams[0]!.end());
    await waitFor(() => expect(definition()).toBe('river\n'));
    rerender(<Host text="valley" open={false} />);
    rerender(<Host text="valley" open />);
    expect(screen.getByText('“valley”')).toBeInTheDocument();
    expect(definition()).not.toBe('river\n');
    await waitFor(() => expect(network.streams).toHaveLength(2));
    expect(network.urls[1]!.searchParams.get('text')).toBe('valley');
  });
});
