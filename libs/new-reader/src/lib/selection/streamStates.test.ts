import { describe, expect, it, vi } from 'vitest';
import { stateOfEngine } from './SelectionStream';
import type { SelectionState } from './TextSelectionProvider';

describe('stateOfEngine', () => {
  const element = document.createElement('div');
  element.innerHTML = '<p>Pack my box with <b>five</b> dozen jugs.</p><p>   </p>';
  document.body.append(element);
  const text = element.querySelector('p')!.firstChild as Text;
  const blank = element.querySelectorAll('p')[1]!.firstChild as Text;
  const range = (node: Node, start: number, end: number) => {
    const made = document.createRange();
    made.setStart(node, start);
    made.setEnd(node, end);
    return made;
  };
  const props = { element, boundsElement: element, location: '3' };
  const clear = vi.fn();
  const before = { selectedText: 'earlier', selecting: false } as SelectionState;

  it.each([
    { name: 'no engine state clears it', engine: undefined, previous: before, expected: undefined },
    { name: 'a collapsed range clears it', engine: { range: range(text, 2, 2), startHeight: 20, endHeight: 20, selecting: false }, previous: before, expected: undefined },
    { name: 'white space only keeps the state as it was', engine: { range: range(blank, 0, 3), startHeight: 20, endHeight: 20, selecting: false }, previous: before, expected: before },
    {
      name: 'a word becomes the state, with the engine heights and selecting',
      engine: { range: range(text, 5, 7), startHeight: 18, endHeight: 19, selecting: true },
      previous: before,
      expected: expect.objectContaining({ selectedText: 'my', startHeight: 18, endHeight: 19, selecting: true, location: '3', referenceElement: element, clearSelection: clear, serializedRange: expect.any(String) }),
    },
  ])('$name', ({ engine, previous, expected }) => {
    expect(stateOfEngine(engine, previous, props, clear).state).toEqual(expected);
  });

  it('names the range and its text for the change callbacks, and none once it is gone', () => {
    const word = range(text, 0, 4);
    expect(stateOfEngine({ range: word, startHeight: 0, endHeight: 0, selecting: false }, undefined, props, clear)).toMatchObject({ range: word, text: 'Pack' });
    expect(stateOfEngine(undefined, before, props, clear)).toEqual({ state: undefined });
  });
});
