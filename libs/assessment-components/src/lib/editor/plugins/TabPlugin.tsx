// Tab and Shift+Tab stay in the editor: inside a list item they indent or outdent it, inside a table
// the table moves between cells, elsewhere they do nothing.
import { $isListItemNode } from '@lexical/list';
import { useLexicalComposerContext } from '@lexical/react/LexicalComposerContext';
import { $findMatchingParent } from '@lexical/utils';
import { $isTableCellNode } from '@lexical/table';
import { $getSelection, $isRangeSelection, COMMAND_PRIORITY_LOW, INDENT_CONTENT_COMMAND, KEY_TAB_COMMAND, OUTDENT_CONTENT_COMMAND } from 'lexical';
import { useEffect } from 'react';

export function TabPlugin() {
  const [editor] = useLexicalComposerContext();
  useEffect(
    () =>
      editor.registerCommand(
        KEY_TAB_COMMAND,
        (event) => {
          const selection = $getSelection();
          const anchor = $isRangeSelection(selection) ? selection.anchor.getNode() : null;
          const inList = anchor !== null && $findMatchingParent(anchor, $isListItemNode) !== null;
          const inCell = anchor !== null && $findMatchingParent(anchor, $isTableCellNode) !== null;
          if (inCell && !inList) return false;
          event.preventDefault();
          if (inList) editor.dispatchCommand(event.shiftKey ? OUTDENT_CONTENT_COMMAND : INDENT_CONTENT_COMMAND, undefined);
          return true;
        },
        COMMAND_PRIORITY_LOW,
      ),
    [editor],
  );
  return null;
}
