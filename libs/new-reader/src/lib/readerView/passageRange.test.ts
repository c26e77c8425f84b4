import { afterEach, describe, expect, it, vi } from 'vitest';
import { markPassage, passageRange, TARGET_HIGHLIGHT, TARGET_MARK_MS } from './passageRange';

function flow(html: string): HTMLElement {
  const element = document.createElement('div');
  element.innerHTML = html;
  document.body.append(element);
  return element;
}

describe('passageRange', () => {
  it('finds a passage across a page marker, which it leaves out', () => {
    const shown = flow(`<p data-block="1-0">Nothing here.</p><p data-block="1-1">The storm was <span data-marker>Page 2</span> still raging “at dawn”.</p>`);
    const range = passageRange(shown, 'storm was still raging "at dawn"')!;
    expect(range.toString().replace('Page 2', '')).toBe('storm was  still raging “at dawn”');
    expect(range.startContainer.parentElement?.getAttribute('data-block')).toBe('1-1');
    expect(passageRange(shown, 'Page 2 still')).toBeUndefined();
  });
});

describe('markPassage', () => {
  afterEach(() => {
    vi.useRealTimers();
    vi.unstubAllGlobals();
  });

  it('marks the range for four seconds where the page has custom highlights', () => {
    vi.useFakeTimers();
    const highlights = new Map<string, unknown>();
    class Highlight {
      constructor(readonly range: Range) {}
    }
    vi.stubGlobal('CSS', { highlights });
    vi.stubGlobal('Highlight', Highlight);
    const range = document.createRange();
    markPassage(range);
    expect((highlights.get(TARGET_HIGHLIGHT) as Highlight).range).toBe(range);
    vi.advanceTimersByTime(TARGET_MARK_MS - 1);
    expect(highlights.has(TARGET_HIGHLIGHT)).toBe(true);
    vi.advanceTimersByTime(1);
    expect(highlights.has(TARGET_HIGHLIGHT)).toBe(false);
    const unmark = markPassage(range);
    unmark();
    expect(highlights.has(TARGET_HIGHLIGHT)).toBe(false);
  });

  it('does nothing without them', () => {
    vi.stubGlobal('CSS', {});
    expect(() => markPassage(document.createRange())()).not.toThrow();
  });
});
