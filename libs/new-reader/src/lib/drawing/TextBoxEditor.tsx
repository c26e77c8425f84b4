// The editor of one text box: the rich note editor's nodes, HTML loading and paste cleanup, with an undo
// history of its own and only bold, italic and bulleted lists. It lays the text out as the text box
// viewer does, so nothing moves when a box switches between typing and showing. Tab, Shift+Tab, Escape
// and Enter on an empty last line are handed to the text layer, which chains the boxes.
import { $isListItemNode, $isListNode, INSERT_UNORDERED_LIST_COMMAND, REMOVE_LIST_COMMAND } from '@lexical/list';
import { LexicalComposer } from '@lexical/react/LexicalComposer';
import { useLexicalComposerContext } from '@lexical/react/LexicalComposerContext';
import { ContentEditable } from '@lexical/react/LexicalContentEditable';
import { LexicalErrorBoundary } from '@lexical/react/LexicalErrorBoundary';
import { HistoryPlugin } from '@lexical/react/LexicalHistoryPlugin';
import { ListPlugin } from '@lexical/react/LexicalListPlugin';
import { RichTextPlugin } from '@lexical/react/LexicalRichTextPlugin';
import { $findMatchingParent, mergeRegister } from '@lexical/utils';
import {
  $getRoot,
  $getSelection,
  $isParagraphNode,
  $isRangeSelection,
  COMMAND_PRIORITY_HIGH,
  FORMAT_TEXT_COMMAND,
  KEY_ENTER_COMMAND,
  KEY_ESCAPE_COMMAND,
  KEY_TAB_COMMAND,
  type EditorThemeClasses,
  type LexicalEditor,
} from 'lexical';
import * as React from 'react';
import { exportEditorHtml, loadHtmlIntoEditor, PasteCleanupPlugin, richTextNodes, TEXT_BOX_CONTENT_CLASS } from '@lumenleaf/annotations';
import { lmfLogger } from '@lumenleaf/common';
import type { OverlayTextData } from '@lumenleaf/data';
import { EMPTY_BOX_HEIGHT } from './textBoxRules';

export interface TextBoxFormats {
  bold: boolean;
  italic: boolean;
  /** The caret is in a bulleted list. */
  list: boolean;
}

export interface TextBoxEditorHandle {
  bold(): void;
  italic(): void;
  toggleList(): void;
  root(): HTMLElement | null;
}

export type TextBoxStyle = Partial<Pick<OverlayTextData, 'fill' | 'fontFamily' | 'fontSize' | 'fontWeight' | 'wordBreak' | 'overflowWrap' | 'textAlign' | 'lineHeight'>>;

export interface TextBoxEditorProps {
  initialHtml: string;
  style: TextBoxStyle;
  onChange(html: string): void;
  onTab(backwards: boolean): void;
  onEnterOnEmptyLine(): void;
  onEscape(): void;
  onBlur?(event: React.FocusEvent<HTMLDivElement>): void;
  onFormatsChange?(formats: TextBoxFormats): void;
  boxId: string;
}

const LIGHT_FORMATS = new Set(['bold', 'italic']);

const TEXT_BOX_THEME: EditorThemeClasses = {
  text: { bold: 'lmf-font-bold', italic: 'lmf-italic' },
};

function Behaviours({ initialHtml, onChange, onTab, onEnterOnEmptyLine, onEscape, onFormatsChange, handle }: Omit<TextBoxEditorProps, 'style' | 'boxId' | 'onBlur'> & { handle: React.Ref<TextBoxEditorHandle> }) {
  const [editor] = useLexicalComposerContext();
  const told = React.useRef({ onChange, onTab, onEnterOnEmptyLine, onEscape, onFormatsChange });
  told.current = { onChange, onTab, onEnterOnEmptyLine, onEscape, onFormatsChange };
  const initial = React.useRef(initialHtml);

  React.useImperativeHandle(handle, () => ({
    bold: () => editor.dispatchCommand(FORMAT_TEXT_COMMAND, 'bold'),
    italic: () => editor.dispatchCommand(FORMAT_TEXT_COMMAND, 'italic'),
    toggleList: () => editor.dispatchCommand(readFormats(editor).list ? REMOVE_LIST_COMMAND : INSERT_UNORDERED_LIST_COMMAND, undefined),
    root: () => editor.getRootElement(),
  }));

  React.useEffect(() => {
    loadHtmlIntoEditor(editor, initial.current);
    editor.update(() => $getRoot().selectEnd());
    editor.focus(undefined, { defaultSelection: 'rootEnd' });
  }, [editor]);

  React.useEffect(() => {
    let last: string | undefined;
    let lastFormats: TextBoxFormats | undefined;
    let loaded = false;
    // Set by Enter on an empty last line: the next box opens once the line's removal has been reported.
    let nextBox = false;
    return mergeRegister(
      editor.registerUpdateListener(({ dirtyElements, dirtyLeaves }) => {
        // Told only when they change, so a plain keystroke does not redraw the format bar.
        const formats = readFormats(editor);
        if (!lastFormats || !sameFormats(formats, lastFormats)) {
          lastFormats = formats;
          told.current.onFormatsChange?.(formats);
        }
        // The load itself is no change of the user's.
        if (!loaded) {
          loaded = true;
          last = exportEditorHtml(editor);
          return;
        }
        // A caret's move changes no text: nothing to export.
        if (dirtyElements.size === 0 && dirtyLeaves.size === 0) return;
        const html = exportEditorHtml(editor);
        if (html !== last) {
          last = html;
          told.current.onChange(html);
        }
        if (nextBox) {
          nextBox = false;
          told.current.onEnterOnEmptyLine();
        }
      }),
      editor.registerCommand(
        FORMAT_TEXT_COMMAND,
        (format) => !LIGHT_FORMATS.has(format),
        COMMAND_PRIORITY_HIGH,
      ),
      editor.registerCommand(
        KEY_TAB_COMMAND,
        (event) => {
          event.preventDefault();
          told.current.onTab(event.shiftKey);
          return true;
        },
        COMMAND_PRIORITY_HIGH,
      ),
      editor.registerCommand(
        KEY_ESCAPE_COMMAND,
        (event) => {
          // The palette's Escape leaves drawing mode; here it only closes the box.
          event.preventDefault();
          event.stopPropagation();
          told.current.onEscape();
          return true;
        },
        COMMAND_PRIORITY_HIGH,
      ),
      editor.registerCommand(
        KEY_ENTER_COMMAND,
        (event) => {
          if (event?.shiftKey || !$removeEmptyLastLine()) return false;
          event?.preventDefault();
          nextBox = true;
          return true;
        },
        COMMAND_PRIORITY_HIGH,
      ),
    );
  }, [editor]);
  return null;
}

function readFormats(editor: LexicalEditor): TextBoxFormats {
  return editor.getEditorState().read(() => {
    const selection = $getSelection();
    if (!$isRangeSelection(selection)) return { bold: false, italic: false, list: false };
    const item = $findMatchingParent(selection.anchor.getNode(), $isListItemNode);
    return { bold: selection.hasFormat('bold'), italic: selection.hasFormat('italic'), list: !!item && $isListNode(item.getParent()) };
  });
}

function sameFormats(a: TextBoxFormats, b: TextBoxFormats): boolean {
  return a.bold === b.bold && a.italic === b.italic && a.list === b.list;
}

/**
 * Enter on an empty last paragraph of a text of several blocks takes that paragraph away; true when it
 * did. Runs inside the update the key's command is dispatched in.
 */
function $removeEmptyLastLine(): boolean {
  const selection = $getSelection();
  if (!$isRangeSelection(selection) || !selection.isCollapsed()) return false;
  const root = $getRoot();
  const last = root.getLastChild();
  if (root.getChildrenSize() < 2 || !$isParagraphNode(last) || last.getTextContentSize() > 0) return false;
  if (selection.anchor.getNode().getTopLevelElement() !== last) return false;
  const before = last.getPreviousSibling();
  last.remove();
  before?.selectEnd();
  return true;
}

/**
 * A key's release stays in the box: the page's text-selection upkeep answers every release in the document
 * by going over every page's text layer, and no page text is being selected while the user types here.
 */
const keepKeyUpInBox = (event: React.KeyboardEvent) => event.stopPropagation();

export const TextBoxEditor = React.forwardRef<TextBoxEditorHandle, TextBoxEditorProps>(function TextBoxEditor({ style, boxId, onBlur, ...behaviour }, handle) {
  const config = React.useMemo(
    () => ({
      namespace: `text-box-${boxId}`,
      theme: TEXT_BOX_THEME,
      nodes: [...richTextNodes],
      onError: (error: Error) => lmfLogger.error(`The text box editor failed: ${error.message}`),
    }),
    [boxId],
  );
  const layout: React.CSSProperties = {
    color: style.fill,
    fontFamily: style.fontFamily || 'Arial',
    fontSize: style.fontSize,
    fontWeight: style.fontWeight ?? 400,
    lineHeight: style.lineHeight,
    wordBreak: style.wordBreak ?? 'normal',
    overflowWrap: style.overflowWrap ?? 'break-word',
    textAlign: style.textAlign ?? 'left',
    minHeight: EMPTY_BOX_HEIGHT,
  };
  return (
    <LexicalComposer initialConfig={config}>
      <div className="lmf-relative" data-text-box-editor={boxId}>
        <RichTextPlugin
          contentEditable={<ContentEditable aria-label="Text box" className={`${TEXT_BOX_CONTENT_CLASS} lmf-outline-none`} style={layout} onBlur={onBlur} onKeyUp={keepKeyUpInBox} />}
          placeholder={
            <div aria-hidden className="lmf-pointer-events-none lmf-absolute lmf-left-0 lmf-top-0 lmf-text-slate-400" style={{ ...layout, color: undefined }}>
              Enter text
            </div>
          }
          ErrorBoundary={LexicalErrorBoundary}
        />
      </div>
      <HistoryPlugin />
      <ListPlugin />
      <PasteCleanupPlugin />
      <Behaviours {...behaviour} handle={handle} />
    </LexicalComposer>
  );
});
