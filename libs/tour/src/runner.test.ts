import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { TourHostTable } from './hostRegistry';
import type { TourContext, TourEvent } from './records';
import { registerTourPieces, registerTours } from './registry';
import { TourRunner } from './runner';

const context: TourContext = { role: 'Student', has: () => false, platform: 'desktop', width: 'desktop', online: true };

function setUp({ user = true } = {}) {
  const events: TourEvent[] = [];
  const marks: string[] = [];
  const hosts = new TourHostTable();
  const navigate = vi.fn();
  const runner = new TourRunner({ hosts, context: () => context, navigate, onEvent: (event) => events.push(event), mark: (ids, how) => marks.push(`${ids.join(',')} ${how}`), hasUser: () => user });
  return { events, marks, hosts, navigate, runner, types: () => events.map((event) => ('step' in event ? `${event.type} ${event.step}` : event.type)) };
}

/** An element of the name, laid out inside the window. */
function target(name: string): HTMLElement {
  const element = document.createElement('button');
  element.setAttribute('data-tour', name);
  element.getBoundingClientRect = () => DOMRect.fromRect({ x: 10, y: 10, width: 50, height: 20 });
  document.body.append(element);
  return element;
}

const step = (id: string, more: object = {}) => ({ id, title: id, body: '', ...more });

describe('the tour runner', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => {
    vi.useRealTimers();
    document.body.innerHTML = '';
  });

  it('starts nothing without a user, or for an id that plans to nothing', () => {
    registerTourPieces([{ id: 'runner.gated', title: '', area: 'library', version: 1, when: () => false, steps: [step('one')] }]);
    expect(setUp({ user: false }).runner.start('runner.gated')).toBe(false);
    const { runner, events } = setUp();
    expect(runner.start('runner.gated')).toBe(false);
    expect(runner.start('runner.unknown')).toBe(false);
    expect(events).toEqual([]);
  });

  it('passes a missing target over after 800 ms, at once with a wait of 0, and finishes when it passes over the last step', async () => {
    target('t.one');
    registerTourPieces([
      { id: 'runner.first', title: '', area: 'library', version: 3, steps: [step('one', { target: 't.one' }), step('two', { target: 't.missing' })] },
      { id: 'runner.second', title: '', area: 'library', version: 1, steps: [step('three', { target: 't.gone', waitMs: 0 })] },
    ]);
    registerTours([{ id: 'runner.tour', title: '', description: '', pieces: ['runner.first', 'runner.second'] }]);
    const { runner, hosts, marks, types } = setUp();
    hosts.register('library', {});
    expect(runner.start('runner.tour')).toBe(true);
    await vi.advanceTimersByTimeAsync(0);
    expect(runner.run).toMatchObject({ index: 0, ready: true });
    runner.next();
    await vi.advanceTimersByTimeAsync(799);
    expect(runner.run).toMatchObject({ index: 1, ready: false });
    await vi.advanceTimersByTimeAsync(1);
    await vi.advanceTimersByTimeAsync(0);
    expect(runner.run).toBeUndefined();
    expect(types()).toEqual(['started', 'stepShown runner.first:one', 'finished']);
    expect(marks).toEqual(['runner.first finished', 'runner.second finished']);
  });

  it('replaces a paused run without a dismissed event or a mark', async () => {
    target('t.one');
    registerTourPieces([
      { id: 'runner.library', title: '', area: 'library', route: '/', version: 1, steps: [step('one', { target: 't.one' })] },
      { id: 'runner.other', title: '', area: 'reader', version: 1, steps: [step('two')] },
    ]);
    const { runner, hosts, marks, types } = setUp();
    const leave = hosts.register('library', {});
    hosts.register('reader', {});
    runner.start('runner.library');
    await vi.advanceTimersByTimeAsync(0);
    leave();
    expect(runner.run).toMatchObject({ paused: true, ready: false });
    expect(runner.start('runner.other')).toBe(true);
    await vi.advanceTimersByTimeAsync(0);
    expect(types()).toEqual(['started', 'stepShown runner.library:one', 'started', 'stepShown runner.other:two']);
    expect(marks).toEqual([]);
    runner.stop();
    expect(marks).toEqual(['runner.other dismissed']);
    expect(types().at(-1)).toBe('dismissed runner.other:two');
  });

  it('gives the area 20 s after a step that went somewhere, then pauses rather than passes over; carrying on shows the step again', async () => {
    const opened = vi.fn();
    registerTourPieces([
      { id: 'runner.open', title: '', area: 'library', version: 1, steps: [step('open', { onNext: opened })] },
      { id: 'runner.inside', title: '', area: 'reader', version: 1, steps: [step('bars')] },
    ]);
    registerTours([{ id: 'runner.travel', title: '', description: '', pieces: ['runner.open', 'runner.inside'] }]);
    const { runner, hosts, types } = setUp();
    const leaveLibrary = hosts.register('library', {});
    runner.start('runner.travel');
    await vi.advanceTimersByTimeAsync(0);
    runner.next();
    expect(opened).toHaveBeenCalledOnce();
    leaveLibrary();
    await vi.advanceTimersByTimeAsync(19_999);
    expect(runner.run).toMatchObject({ index: 1, paused: false, travelling: true });
    await vi.advanceTimersByTimeAsync(1);
    expect(runner.run).toMatchObject({ index: 1, paused: true });
    hosts.register('reader', {});
    runner.carryOn();
    await vi.advanceTimersByTimeAsync(0);
    expect(runner.run).toMatchObject({ index: 1, ready: true, travelling: false });
    expect(types()).toEqual(['started', 'stepShown runner.open:open', 'stepShown runner.inside:bars']);
  });
});
