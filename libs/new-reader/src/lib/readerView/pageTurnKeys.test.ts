import { describe, expect, it } from 'vitest';
import { pageTurnKey, type KeyPress } from './pageTurnKeys';

document.body.innerHTML = `
  <div id="view">
    <div id="text" tabindex="0">text</div>
    <input id="field" />
    <div role="slider" id="slider" tabindex="0"></div>
    <div role="toolbar"><button id="tool">Aa</button></div>
    <div role="menu"><div role="menuitemradio" id="item" tabindex="0">English</div></div>
    <div role="dialog"><button id="dialog-button">Ok</button></div>
    <div contenteditable="true" id="editable"></div>
  </div>
  <button id="outside">Outside</button>`;
const view = document.getElementById('view');
const at = (id: string | null) => (id ? document.getElementById(id) : document.body);
const press = (key: string, target: string | null, more: Partial<KeyPress> = {}): KeyPress => ({
  key,
  altKey: false,
  ctrlKey: false,
  metaKey: false,
  shiftKey: false,
  defaultPrevented: false,
  target: at(target),
  ...more,
});

describe('pageTurnKey', () => {
  it.each<[string, KeyPress, 'next' | 'prev' | undefined]>([
    ['right in the text', press('ArrowRight', 'text'), 'next'],
    ['left with the focus nowhere', press('ArrowLeft', null), 'prev'],
    ['another key', press('ArrowDown', 'text'), undefined],
    ['typing', press('ArrowRight', 'field'), undefined],
    ['in content that can be edited', press('ArrowRight', 'editable'), undefined],
    ['on a slider', press('ArrowRight', 'slider'), undefined],
    ['in a toolbar', press('ArrowRight', 'tool'), undefined],
    ['in a menu', press('ArrowLeft', 'item'), undefined],
    ['in a dialog', press('ArrowLeft', 'dialog-button'), undefined],
    ['with a modifier', press('ArrowRight', 'text', { altKey: true }), undefined],
    ['with shift', press('ArrowRight', 'text', { shiftKey: true }), undefined],
    ['already handled', press('ArrowRight', 'text', { defaultPrevented: true }), undefined],
    ['outside reader view', press('ArrowRight', 'outside'), undefined],
  ])('%s', (_, key, expected) => expect(pageTurnKey(key, view)).toBe(expected));
});
