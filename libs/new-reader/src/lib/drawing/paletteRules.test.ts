import { describe, expect, it } from 'vitest';
import { dockLeft, drawingKey, isTyping, rovingIndex, saveStatus } from './paletteRules';

const key = (k: string, mods: Partial<Record<'ctrlKey' | 'metaKey' | 'altKey' | 'shiftKey', boolean>> = {}) => ({ key: k, ctrlKey: false, metaKey: false, altKey: false, shiftKey: false, ...mods });

describe('the palette rules', () => {
  it.each([
    ['right of the pages with room', 800, 1_200, undefined, 816],
    ['16 px inside the area when no room is left', 1_150, 1_200, undefined, 1_084],
    ['before any page was measured', undefined, 1_200, undefined, 1_084],
    ['the last place with no pen layer in view', undefined, 1_200, 500, 500],
  ])('docks %s', (_name, right, width, last, left) => {
    expect(dockLeft(right, width, last)).toBe(left);
  });

  it.each([
    [key('z', { ctrlKey: true }), 'undo'],
    [key('Z', { ctrlKey: true, shiftKey: true }), 'redo'],
    [key('z', { metaKey: true }), 'undo'],
    [key('y', { ctrlKey: true }), 'redo'],
    [key('p'), 'Pen'],
    [key('E'), 'Eraser'],
    [key('p', { altKey: true }), undefined],
    [key('Backspace'), 'delete'],
    [key('Delete', { ctrlKey: true }), undefined],
    [key('Escape'), 'done'],
  ])('%o is %s', (event, action) => {
    expect(drawingKey(event)).toBe(action);
  });

  it('leaves keys typed into a field or a dialog alone', () => {
    document.body.innerHTML = '<input id="i"><div role="dialog"><button id="b"></button></div><button id="o"></button>';
    expect([isTyping(document.getElementById('i')), isTyping(document.getElementById('b')), isTyping(document.getElementById('o'))]).toEqual([true, true, false]);
  });

  it.each([
    ['ArrowDown', 2, 3, 0],
    ['ArrowLeft', 0, 3, 2],
    ['End', 0, 3, 2],
    ['Home', 2, 3, 0],
    ['a', 1, 3, undefined],
  ])('%s from %i of %i goes to %s', (k, from, count, to) => {
    expect(rovingIndex(k, from, count)).toBe(to);
  });

  it.each([
    [2, 1, 'Not saved'],
    [2, 0, 'Saving…'],
    [0, 0, 'Saved'],
  ])('with %i unsaved and %i failed the status reads %s', (unsaved, failed, status) => {
    expect(saveStatus(unsaved, failed)).toBe(status);
  });
});
