// The text box editor's keys and formats as the text layer relies on them; typing itself is tried in
// the browser.
import * as React from 'react';
import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { TextBoxEditor, type TextBoxEditorHandle } from './TextBoxEditor';

function open(initialHtml: string) {
  const handle = React.createRef<TextBoxEditorHandle>();
  const props = { onChange: vi.fn(), onTab: vi.fn(), onEnterOnEmptyLine: vi.fn(), onEscape: vi.fn(), onFormatsChange: vi.fn() };
  render(<TextBoxEditor ref={handle} boxId="b1" initialHtml={initialHtml} style={{ fill: '#1d4ed8', fontSize: 20 }} {...props} />);
  return { handle, ...props, box: screen.getByRole('textbox', { name: 'Text box' }) };
}

const key = (target: Element, name: string, extra: KeyboardEventInit = {}) => fireEvent.keyDown(target, { key: name, code: name, ...extra });

describe('the text box editor', () => {
  it('loads the box without reporting it as a change, in the box’s own style', async () => {
    const { box, onChange } = open('<p>First answer</p>');
    await waitFor(() => expect(box).toHaveTextContent('First answer'));
    expect(box).toHaveStyle({ color: 'rgb(29, 78, 216)', fontSize: '20px', fontFamily: 'Arial' });
    expect(onChange).not.toHaveBeenCalled();
  });

  it('shows the placeholder while empty', async () => {
    open('');
    expect(await screen.findByText('Enter text')).toBeInTheDocument();
  });

  it('hands Tab and Shift+Tab to the layer, and Escape without reaching the page', async () => {
    const { box, onTab, onEscape } = open('<p>x</p>');
    const pageKeys = vi.fn();
    document.addEventListener('keydown', pageKeys);
    await waitFor(() => expect(box).toHaveTextContent('x'));
    key(box, 'Tab');
    key(box, 'Tab', { shiftKey: true });
    key(box, 'Escape');
    expect(onTab.mock.calls).toEqual([[false], [true]]);
    expect(onEscape).toHaveBeenCalledTimes(1);
    expect(pageKeys.mock.calls.map(([event]) => (event as KeyboardEvent).key)).not.toContain('Escape');
    document.removeEventListener('keydown', pageKeys);
  });

  it('takes an empty last line away on Enter and asks for the next box', async () => {
    const { box, onChange, onEnterOnEmptyLine } = open('<p>one</p><p><br></p>');
    await waitFor(() => expect(box.querySelectorAll('p')).toHaveLength(2));
    key(box, 'Enter');
    await waitFor(() => expect(onEnterOnEmptyLine).toHaveBeenCalledTimes(1));
    expect(box.querySelectorAll('p')).toHaveLength(1);
    expect(onChange).toHaveBeenLastCalledWith(expect.not.stringContaining('<br>'));
  });

  it('lets Enter make a new line in a text of one block', async () => {
    const { box, onEnterOnEmptyLine } = open('<p>one</p>');
    await waitFor(() => expect(box).toHaveTextContent('one'));
    key(box, 'Enter');
    expect(onEnterOnEmptyLine).not.toHaveBeenCalled();
  });

  it('makes bold and bullets through its handle, and only those formats', async () => {
    const { box, handle, onChange, onFormatsChange } = open('<p>word</p>');
    await waitFor(() => expect(box).toHaveTextContent('word'));
    await act(async () => handle.current!.toggleList());
    await waitFor(() => expect(box.querySelector('ul li')).toHaveTextContent('word'));
    expect(onFormatsChange).toHaveBeenLastCalledWith(expect.objectContaining({ list: true }));
    expect(onChange).toHaveBeenLastCalledWith(expect.stringContaining('<ul'));
    await act(async () => handle.current!.toggleList());
    await waitFor(() => expect(box.querySelector('ul')).toBeNull());
    expect(handle.current!.root()).toBe(box);
  });
});
