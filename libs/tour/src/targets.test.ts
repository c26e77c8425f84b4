import { afterEach, describe, expect, it, vi } from 'vitest';
import { findTarget, tourSelector, tourTarget, waitForTarget } from './targets';

describe('tour targets', () => {
  it('joins the non-empty names, or gives no attribute', () => {
    expect(tourTarget('reader.page')).toEqual({ 'data-tour': 'reader.page' });
    expect(tourTarget('reader.topBar', '', undefined, 'reader.back')).toEqual({ 'data-tour': 'reader.topBar reader.back' });
    expect(tourTarget()).toEqual({});
    expect(tourTarget('', false)).toEqual({});
  });

  it('selects an element by one of its names, quotes escaped', () => {
    expect(tourSelector('reader.page')).toBe('[data-tour~="reader.page"]');
    expect(tourSelector('a"b')).toBe('[data-tour~="a\\"b"]');
  });
});

describe('finding a target', () => {
  afterEach(() => {
    document.body.innerHTML = '';
    vi.useRealTimers();
  });

  /** An element of the name laid out at a box of the 1024 × 768 window jsdom has. */
  function place(name: string, box: { top: number; left?: number; width?: number; height: number }, id: string): HTMLElement {
    const element = document.createElement('div');
    element.id = id;
    element.setAttribute('data-tour', name);
    const { top, left = 0, width = 100, height } = box;
    element.getBoundingClientRect = () => DOMRect.fromRect({ x: left, y: top, width, height });
    document.body.append(element);
    return element;
  }
  const found = (name: string) => findTarget(name)?.id;

  it.each([
    { name: 'the one wholly on screen wins over one half on screen', boxes: [{ top: -50, height: 100 }, { top: 200, height: 100 }], want: 'second' },
    { name: 'a later element wins only when it shows strictly more', boxes: [{ top: 0, height: 100 }, { top: 300, height: 100 }], want: 'first' },
    { name: 'none on screen: the first laid out', boxes: [{ top: -500, height: 100 }, { top: 2000, height: 100 }], want: 'first' },
    { name: 'an element that is not laid out is never chosen', boxes: [{ top: 0, height: 0, width: 0 }, { top: 2000, height: 100 }], want: 'second' },
  ])('$name', ({ boxes, want }) => {
    boxes.forEach((box, index) => place('library.cloud', box, index === 0 ? 'first' : 'second'));
    expect(found('library.cloud')).toBe(want);
    expect(findTarget('library.cloud', (element) => element.id !== want)?.id).not.toBe(want);
  });

  it('resolves when a late element shows up, not at the timeout, and looks once more at the timeout', async () => {
    vi.useFakeTimers();
    let answer: Element | undefined | null = null;
    void waitForTarget(['reader.notebookButton', 'reader.moreActions'], 3_000).then((element) => (answer = element));
    await vi.advanceTimersByTimeAsync(500);
    expect(answer).toBeNull();
    place('reader.moreActions', { top: 10, height: 20 }, 'more');
    await vi.advanceTimersByTimeAsync(0);
    expect((answer as Element | null)?.id).toBe('more');

    // Laid out without any change the wait watches: found by the last look.
    const hidden = place('reader.page', { top: 0, height: 0, width: 0 }, 'page');
    const last = waitForTarget(['reader.page'], 3_000);
    hidden.getBoundingClientRect = () => DOMRect.fromRect({ x: 0, y: 0, width: 100, height: 100 });
    await vi.advanceTimersByTimeAsync(3_000);
    expect((await last)?.id).toBe('page');
  });

  it('resolves with none once aborted, or at once for no names', async () => {
    const controller = new AbortController();
    const waiting = waitForTarget(['never'], 60_000, controller.signal);
    controller.abort();
    expect(await waiting).toBeUndefined();
    expect(await waitForTarget([], 60_000)).toBeUndefined();
  });
});
