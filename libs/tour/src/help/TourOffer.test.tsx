import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { TourRuntimeContext, type TourApi, type TourRuntime } from '../hosts';
import { emptyTourState } from '../progress';
import { FIRST_VISIT_PROMPT } from '../targets';
import { NOT_NOW_KEY, TourOffer, type TourChoice } from './TourOffer';

const choices: TourChoice[] = [
  { run: 'getting-started', title: 'Getting started', description: 'New here?' },
  { run: 'whats-new-2027', title: 'What’s new in 2027', description: 'Used the app before?' },
];

function runtime(api: Partial<TourApi>): TourRuntime {
  return {
    hosts: { register: () => () => {}, setFacts: () => {} },
    api: { start: () => true, stop: () => {}, running: false, synced: true, state: emptyTourState(), hasSeen: () => false, canRun: () => true, answerOffer: () => {}, ...api },
  };
}

const offer = () => screen.queryByRole('dialog', { name: 'Take a quick tour?' });

describe('the first-visit offer', () => {
  afterEach(() => sessionStorage.clear());

  it('waits while another first-visit prompt is on screen, and shows once it goes', async () => {
    const prompt = document.createElement('div');
    prompt.setAttribute(FIRST_VISIT_PROMPT, '');
    document.body.append(prompt);
    render(
      <TourRuntimeContext.Provider value={runtime({})}>
        <TourOffer choices={choices} when />
      </TourRuntimeContext.Provider>,
    );
    expect(offer()).toBeNull();
    await act(async () => prompt.remove());
    expect(offer()).toHaveTextContent('Pick one: the other is there later');
  });

  it.each([
    { name: 'with one choice it can run, it offers that one alone', api: { canRun: (id: string) => id === 'whats-new-2027' }, shown: true },
    { name: 'not before the synced progress is here', api: { synced: false }, shown: false },
    { name: 'not while a tour runs', api: { running: true }, shown: false },
    { name: 'not once answered on any device', api: { state: { ...emptyTourState(), offer: { answer: 'never' as const, at: '2026-03-01' } } }, shown: false },
  ])('$name', ({ api, shown }) => {
    render(
      <TourRuntimeContext.Provider value={runtime(api)}>
        <TourOffer choices={choices} when />
      </TourRuntimeContext.Provider>,
    );
    if (!shown) return expect(offer()).toBeNull();
    expect(offer()).toHaveTextContent('You can take it again later from the ? tab');
    expect(screen.getAllByRole('button').map((button) => button.textContent)).toEqual(['What’s new in 2027Used the app before?', 'Not now', 'Don\'t show again']);
  });

  it('answers "started" and starts a choice; "Not now" is kept for the browser tab', () => {
    const start = vi.fn(() => true);
    const answerOffer = vi.fn();
    const view = render(
      <TourRuntimeContext.Provider value={runtime({ start, answerOffer })}>
        <TourOffer choices={choices} when />
      </TourRuntimeContext.Provider>,
    );
    fireEvent.click(screen.getByRole('button', { name: /^Getting started/ }));
    expect(answerOffer).toHaveBeenCalledWith('started');
    expect(start).toHaveBeenCalledWith('getting-started');
    fireEvent.click(screen.getByRole('button', { name: 'Not now' }));
    expect(offer()).toBeNull();
    expect(sessionStorage.getItem(NOT_NOW_KEY)).toBe('1');
    view.unmount();
    render(
      <TourRuntimeContext.Provider value={runtime({})}>
        <TourOffer choices={choices} when />
      </TourRuntimeContext.Provider>,
    );
    expect(offer()).toBeNull();
  });
});
