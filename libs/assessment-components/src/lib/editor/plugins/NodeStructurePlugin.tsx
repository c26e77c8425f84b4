// Holds the editor to the structure its node kinds declare: which siblings are one list, what a list
// item or a table cell may hold.
import { registerNodeStructure } from '@lexical/extension';
import { useLexicalComposerContext } from '@lexical/react/LexicalComposerContext';
import { useEffect } from 'react';

export function NodeStructurePlugin() {
  const [editor] = useLexicalComposerContext();
  useEffect(() => registerNodeStructure(editor), [editor]);
  return null;
}
