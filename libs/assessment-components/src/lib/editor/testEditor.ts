// A headless editor with the assessments' nodes, for tests of what goes in and comes out as HTML.
import { registerNodeStructure } from '@lexical/extension';
import { createEditor, type LexicalEditor } from 'lexical';
import { $editorHtml, $loadHtml } from './editorHtml';
import { editorConfig } from './editorConfig';

export function headlessEditor(): LexicalEditor {
  const config = editorConfig('test', true);
  const editor = createEditor({ namespace: config.namespace, nodes: config.nodes, theme: config.theme, onError: (error) => { throw error; } });
  registerNodeStructure(editor);
  return editor;
}

/** Loads HTML into a fresh editor and writes it out again. */
export function roundTrip(html: string, editor = headlessEditor()): string {
  editor.update(() => $loadHtml(editor, html), { discrete: true });
  return editor.read(() => $editorHtml(editor));
}
