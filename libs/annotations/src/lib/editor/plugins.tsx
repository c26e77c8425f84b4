// The editor's behaviours beyond the framework's own: loading the note once, reporting real changes,
// cleaning pastes, Tab in lists only, and column widths for tables that have none.
import { $generateNodesFromDOM } from '@lexical/html';
import { $isListItemNode } from '@lexical/list';
import { useLexicalComposerContext } from '@lexical/react/LexicalComposerContext';
import { $isTableCellNode, TableNode } from '@lexical/table';
import { $findMatchingParent, mergeRegister } from '@lexical/utils';
import {
  $getSelection,
  $insertNodes,
  $isRangeSelection,
  COMMAND_PRIORITY_HIGH,
  COMMAND_PRIORITY_LOW,
  INDENT_CONTENT_COMMAND,
  KEY_TAB_COMMAND,
  OUTDENT_CONTENT_COMMAND,
  PASTE_COMMAND,
} from 'lexical';
import * as React from 'react';
import { changeReporter, cleanPastedHtml, exportEditorHtml, loadHtmlIntoEditor } from './noteHtml';

export const TABLE_COLUMN_WIDTH = 400;

export function LoadNotePlugin({ html }: { html: string | undefined }) {
  const [editor] = useLexicalComposerContext();
  const initial = React.useRef(html);
  React.useEffect(() => loadHtmlIntoEditor(editor, initial.current), [editor]);
  return null;
}

export function ReportChangesPlugin({ onChange }: { onChange(html: string): void }) {
  const [editor] = useLexicalComposerContext();
  const told = React.useRef(onChange);
  told.current = onChange;
  React.useEffect(() => {
    const report = changeReporter((html) => told.current(html));
    return editor.registerUpdateListener(({ dirtyElements, dirtyLeaves, tags }) => {
      if (dirtyElements.size === 0 && dirtyLeaves.size === 0) return;
      report(exportEditorHtml(editor), tags);
    });
  }, [editor]);
  return null;
}

export function PasteCleanupPlugin() {
  const [editor] = useLexicalComposerContext();
  React.useEffect(
    () =>
      editor.registerCommand(
        PASTE_COMMAND,
        (event) => {
          const html = event instanceof ClipboardEvent ? event.clipboardData?.getData('text/html') : undefined;
          if (!html) return false;
          event.preventDefault();
          editor.update(() => {
            const selection = $getSelection();
            if (!$isRangeSelection(selection)) return;
            const dom = new DOMParser().parseFromString(cleanPastedHtml(html), 'text/html');
            $insertNodes($generateNodesFromDOM(editor, dom));
          });
          return true;
        },
        COMMAND_PRIORITY_HIGH,
      ),
    [editor],
  );
  return null;
}

/** Tab nests list items; in a table the table's own handling runs; anywhere else focus may leave. */
export function NoteTabPlugin() {
  const [editor] = useLexicalComposerContext();
  React.useEffect(
    () =>
      editor.registerCommand(
        KEY_TAB_COMMAND,
        (event) => {
          const selection = $getSelection();
          if (!$isRangeSelection(selection)) return false;
          const anchor = selection.anchor.getNode();
          if ($findMatchingParent(anchor, $isTableCellNode)) return false;
          if (!$findMatchingParent(anchor, $isListItemNode)) return false;
          event.preventDefault();
          return editor.dispatchCommand(event.shiftKey ? OUTDENT_CONTENT_COMMAND : INDENT_CONTENT_COMMAND, undefined);
        },
        COMMAND_PRIORITY_LOW,
      ),
    [editor],
  );
  return null;
}

export function TableWidthsPlugin() {
  const [editor] = useLexicalComposerContext();
  React.useEffect(
    () =>
      mergeRegister(
        editor.registerNodeTransform(TableNode, (table) => {
          if (table.getColWidths()) return;
          const columns = table.getColumnCount();
          if (columns > 0) table.setColWidths(Array.from({ length: columns }, () => TABLE_COLUMN_WIDTH));
        }),
      ),
    [editor],
  );
  return null;
}
