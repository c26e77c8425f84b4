// Conversions between an editor state and HTML, for settings that hold rich text.
import { registerNodeStructure } from '@lexical/extension';
import { z } from '@lumenleaf/data';
import { $createParagraphNode, $createTextNode, $getRoot, createEditor, type EditorState, type LexicalEditor } from 'lexical';
import { sanitizeStoredHtml } from '../html';
import { editorConfig } from './editorConfig';
import { $editorHtml, $nodesFromHtml } from './editorHtml';

// The framework exports its state as a type only; a state is known by its node map and its read.
const isEditorState = (value: unknown): value is EditorState =>
  typeof value === 'object' && value !== null && '_nodeMap' in value && typeof (value as { read?: unknown }).read === 'function';

let converter: LexicalEditor | undefined;
function conversionEditor(): LexicalEditor {
  if (converter) return converter;
  const config = editorConfig('conversions', true);
  converter = createEditor({ namespace: config.namespace, nodes: config.nodes, theme: config.theme, onError: (error) => { throw error; } });
  registerNodeStructure(converter);
  return converter;
}

function stateFrom(build: () => void): EditorState {
  const editor = conversionEditor();
  editor.update(build, { discrete: true });
  return editor.getEditorState();
}

export const HtmlToEditorStateSchema = z.unknown().transform((value, context): EditorState => {
  if (isEditorState(value)) return value;
  try {
    if (typeof value === 'string') {
      const editor = conversionEditor();
      return stateFrom(() => {
        const root = $getRoot();
        root.clear();
        let nodes;
        try {
          nodes = $nodesFromHtml(editor, value);
        } catch {
          nodes = [$createParagraphNode().append($createTextNode(value))];
        }
        root.append(...nodes);
      });
    }
    return stateFrom(() => {
      $getRoot().clear().append($createParagraphNode());
    });
  } catch {
    context.addIssue({ code: 'custom', message: 'Failed to convert to EditorState' });
    return z.NEVER;
  }
});

const withoutImages = (html: string) => {
  const template = document.createElement('template');
  template.innerHTML = html;
  template.content.querySelectorAll('img').forEach((image) => image.remove());
  return template.innerHTML;
};

export const EditorStateToHtmlSchema = z.unknown().transform((value, context): string | undefined => {
  if (value === undefined || typeof value === 'string') return value;
  if (!(isEditorState(value))) {
    context.addIssue({ code: 'custom', message: 'Invalid type for EditorStateToHtmlSchema. Expected EditorState, string, or undefined.' });
    return z.NEVER;
  }
  try {
    const editor = conversionEditor();
    const html = value.read(() => $editorHtml(editor), { editor });
    return withoutImages(sanitizeStoredHtml(html));
  } catch {
    context.addIssue({ code: 'custom', message: 'Failed to convert EditorState to HTML' });
    return z.NEVER;
  }
});
