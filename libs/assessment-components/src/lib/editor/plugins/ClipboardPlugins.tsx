// What the editor does with the clipboard: blocked entirely where a question asks for it, and pasted
// HTML inserted without its fonts, ahead of the framework's own paste.
import { $insertGeneratedNodes } from '@lexical/clipboard';
import { $generateNodesFromDOM } from '@lexical/html';
import { useLexicalComposerContext } from '@lexical/react/LexicalComposerContext';
import { mergeRegister } from '@lexical/utils';
import { $getSelection, COMMAND_PRIORITY_CRITICAL, COMMAND_PRIORITY_HIGH, COPY_COMMAND, CUT_COMMAND, PASTE_COMMAND, type LexicalCommand } from 'lexical';
import { useEffect } from 'react';
import { withoutPastedFonts } from '../formatting';

export function BlockCopyPastePlugin() {
  const [editor] = useLexicalComposerContext();
  useEffect(() => {
    const swallow = (command: LexicalCommand<ClipboardEvent | KeyboardEvent | null>) =>
      editor.registerCommand(
        command,
        (event) => {
          event?.preventDefault();
          return true;
        },
        COMMAND_PRIORITY_CRITICAL,
      );
    return mergeRegister(swallow(COPY_COMMAND), swallow(CUT_COMMAND), swallow(PASTE_COMMAND as LexicalCommand<ClipboardEvent | KeyboardEvent | null>));
  }, [editor]);
  return null;
}

export function PasteWithoutFontsPlugin() {
  const [editor] = useLexicalComposerContext();
  useEffect(
    () =>
      editor.registerCommand(
        PASTE_COMMAND,
        (event) => {
          const html = event && 'clipboardData' in event ? event.clipboardData?.getData('text/html') : undefined;
          const selection = $getSelection();
          if (!html || !selection) return false;
          event.preventDefault();
          const dom = new DOMParser().parseFromString(withoutPastedFonts(html), 'text/html');
          $insertGeneratedNodes(editor, $generateNodesFromDOM(editor, dom), selection);
          return true;
        },
        COMMAND_PRIORITY_HIGH,
      ),
    [editor],
  );
  return null;
}
