import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { clearSelection, getSelectionStream, type SelectionValue } from './selectionStream';

let layer: HTMLElement;
let other: HTMLElement;
beforeEach(() => {
  vi.useFakeTimers();
  document.body.innerHTML = '<div id="other"><span>another page</span></div><div id="layer"><span>Rivers carve</span><span> deep valleys</span></div>';
  layer = document.getElementById('layer')!;
  other = document.getElementById('other')!;
});
afterEach(() => {
  vi.useRealTimers();
  window.getSelection()?.removeAllRanges();
});

function select(from: Node, start: number, to: Node, end: number) {
  const range = document.createRange();
  range.setStart(from, start);
  range.setEnd(to, end);
  window.getSelection()!.removeAllRanges();
  window.getSelection()!.addRange(range);
}
const press = (type: 'pointerdown' | 'pointerup') => layer.dispatchEvent(new Event(type, { bubbles: true }));

function watch() {
  const values: SelectionValue[] = [];
  const subscription = getSelectionStream(layer, window).subscribe((value) => values.push(value));
  return { values, stop: () => subscription.unsubscribe() };
}

describe('getSelectionStream', () => {
  it('reports the press, then the finished selection cut to the layer once, without the drag between', async () => {
    const { values, stop } = watch();
    press('pointerup');
    await vi.advanceTimersByTimeAsync(60);
    press('pointerdown');
    await vi.advanceTimersByTimeAsync(60);
    for (let end = 1; end <= 6; end++) {
      select(layer.firstChild!.firstChild!, 0, layer.firstChild!.firstChild!, end);
      document.dispatchEvent(new Event('selectionchange'));
      await vi.advanceTimersByTimeAsync(20);
    }
    select(layer.firstChild!.firstChild!, 0, layer.lastChild!.firstChild!, 5);
    press('pointerup');
    await vi.advanceTimersByTimeAsync(60);
    stop();
    expect(values.map((value) => [value.selectionFinished, value.serializedRange ?? null, value.nativeRange?.toString() ?? null])).toEqual([
      [false, null, null],
      [true, '0/0:0,0/1:5', 'Rivers carve deep'],
    ]);
  });

  it('gives no range for a selection that starts outside the element', async () => {
    const { values, stop } = watch();
    press('pointerdown');
    await vi.advanceTimersByTimeAsync(60);
    select(other.firstChild!.firstChild!, 0, layer.firstChild!.firstChild!, 6);
    press('pointerup');
    await vi.advanceTimersByTimeAsync(60);
    stop();
    expect(values.at(-1)).toMatchObject({ selectionFinished: true, containedWithinElement: false });
    expect(values.at(-1)?.nativeRange).toBeUndefined();
  });

  it('hears clearSelection of any stream as no selection', async () => {
    const { values, stop } = watch();
    press('pointerdown');
    await vi.advanceTimersByTimeAsync(60);
    select(layer.firstChild!.firstChild!, 0, layer.firstChild!.firstChild!, 6);
    press('pointerup');
    await vi.advanceTimersByTimeAsync(60);
    clearSelection(window);
    await vi.advanceTimersByTimeAsync(60);
    stop();
    expect(window.getSelection()!.rangeCount).toBe(0);
    expect(values.map((value) => value.nativeRange?.toString() ?? null)).toEqual(['Rivers', null]);
  });
});
