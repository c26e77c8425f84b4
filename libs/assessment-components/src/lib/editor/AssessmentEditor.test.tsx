import { EditorRefPlugin } from '@lexical/react/LexicalEditorRefPlugin';
import { act, render, screen } from '@testing-library/react';
import { $getRoot, PASTE_COMMAND, type LexicalEditor, type ParagraphNode, type TextNode } from 'lexical';
import { createRef } from 'react';
import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import { AssessmentEditor } from './AssessmentEditor';
import { editorHtml } from './editorHtml';
import { SharedEditorProvider, SharedToolbarPlugin, useSharedEditor } from './SharedEditor';

function mount(defaultValue: string) {
  const editor = createRef<LexicalEditor>() as React.MutableRefObject<LexicalEditor | null>;
  const onChange = vi.fn();
  const view = render(
    <AssessmentEditor defaultValue={defaultValue} onChange={onChange}>
      <EditorRefPlugin editorRef={editor} />
    </AssessmentEditor>,
  );
  return { editor: () => editor.current!, onChange, view };
}

/** What a keystroke at the end of the first paragraph does to the document. */
function keystroke(editor: LexicalEditor, key: string) {
  editor.update(
    () => {
      const paragraph = $getRoot().getFirstChildOrThrow() as ParagraphNode;
      // The caret's own motion needs a laid-out page, so Backspace takes the last letter directly.
      if (key === 'Backspace') {
        const text = paragraph.getLastChildOrThrow() as TextNode;
        text.setTextContent(text.getTextContent().slice(0, -1)).selectEnd();
      } else paragraph.selectEnd().insertText(key);
    },
    { discrete: true },
  );
}

// jsdom lays nothing out; the editor asks where the caret is to keep it in view.
Range.prototype.getBoundingClientRect = () => new DOMRect();
Range.prototype.getClientRects = () => ({ length: 0, item: () => null, [Symbol.iterator]: [][Symbol.iterator] }) as unknown as DOMRectList;

describe('loading and reporting', () => {
  beforeEach(() => vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] }));
  afterEach(() => vi.useRealTimers());

  test('only the first value is loaded', () => {
    const { editor, view } = mount('<p>Hello</p>');
    view.rerender(<AssessmentEditor defaultValue="<p>Second</p>" />);
    expect(editor().read(() => $getRoot().getTextContent())).toBe('Hello');
  });

  test('a value that comes after the editor started is loaded, when it is the first', () => {
    const { editor, view } = mount('');
    view.rerender(<AssessmentEditor defaultValue="<p>Later</p>" />);
    expect(editor().read(() => $getRoot().getTextContent())).toBe('Later');
  });

  test('typing "a" and deleting it reports nothing', () => {
    const { editor, onChange } = mount('<p>Hello</p>');
    act(() => {
      keystroke(editor(), 'a');
      keystroke(editor(), 'Backspace');
      vi.advanceTimersByTime(300);
    });
    expect(onChange).not.toHaveBeenCalled();
  });

  test('two keystrokes within 300 ms report once, 300 ms after the last', () => {
    const { editor, onChange } = mount('<p>Hello</p>');
    act(() => {
      keystroke(editor(), 'a');
      vi.advanceTimersByTime(200);
      keystroke(editor(), 'b');
      vi.advanceTimersByTime(299);
    });
    expect(onChange).not.toHaveBeenCalled();
    act(() => vi.advanceTimersByTime(1));
    expect(onChange).toHaveBeenCalledTimes(1);
    expect(editorHtml(onChange.mock.calls[0]![1])).toContain('Helloab');
  });

  test('a pending report is dropped when the editor goes away', () => {
    const { editor, onChange, view } = mount('<p>Hello</p>');
    act(() => keystroke(editor(), 'a'));
    view.unmount();
    vi.advanceTimersByTime(300);
    expect(onChange).not.toHaveBeenCalled();
  });
});

test('pasted office text keeps its colour and loses its font and size', () => {
  const { editor } = mount('<p>x</p>');
  act(() => {
    editor().update(() => $getRoot().selectEnd(), { discrete: true });
    const clipboardData = { getData: (kind: string) => (kind === 'text/html' ? '<span style="font-family:Calibri;font-size:11pt;color:red">x</span>' : 'x') };
    editor().update(() => editor().dispatchCommand(PASTE_COMMAND, { clipboardData, preventDefault: () => {} } as unknown as ClipboardEvent), { discrete: true });
  });
  const html = editorHtml(editor());
  expect(html).toContain('color: red');
  expect(html).not.toContain('Calibri');
  expect(html).not.toContain('11pt');
});

test('the shared toolbar shows four disabled buttons without an active editor, and its hook needs its provider', () => {
  render(
    <SharedEditorProvider>
      <SharedToolbarPlugin />
    </SharedEditorProvider>,
  );
  const buttons = screen.getAllByRole('button');
  expect(buttons.map((button) => button.getAttribute('aria-label'))).toEqual(['Bold', 'Italic', 'Underline', 'Strikethrough']);
  expect(buttons.every((button) => (button as HTMLButtonElement).disabled)).toBe(true);
  expect(buttons[0]!.closest('[data-shared-toolbar="true"]')).not.toBeNull();
  const Outside = () => (useSharedEditor(), null);
  vi.spyOn(console, 'error').mockImplementation(() => {});
  expect(() => render(<Outside />)).toThrow('useSharedEditor must be used within a SharedEditorProvider');
});

