// Loads the editor's starting HTML once and reports the document as HTML after the user pauses.
import { useLexicalComposerContext } from '@lexical/react/LexicalComposerContext';
import { HISTORY_MERGE_TAG, type EditorState, type LexicalEditor } from 'lexical';
import { useEffect, useRef } from 'react';
import { $editorHtml, $loadHtml, editorHtml } from '../editorHtml';

export const LOAD_TAG = 'lmf-load';

export interface HtmlSyncPluginProps {
  defaultValue?: string;
  debounceMs: number;
  onChange?: (editorState: EditorState, editor: LexicalEditor) => void;
  /** Called with the HTML after each update (read-only view). */
  onHtml?: (html: string) => void;
}

export function HtmlSyncPlugin({ defaultValue, debounceMs, onChange, onHtml }: HtmlSyncPluginProps) {
  const [editor] = useLexicalComposerContext();
  const loaded = useRef(false);
  const typed = useRef(false);
  // The last HTML reported, which a change must differ from. Set to the loaded document as the editor
  // writes it, so that typing a letter and taking it out again reports nothing.
  const lastReported = useRef<string | null>(null);
  const onChangeRef = useRef(onChange);
  onChangeRef.current = onChange;
  const onHtmlRef = useRef(onHtml);
  onHtmlRef.current = onHtml;

  useEffect(() => {
    if (loaded.current || typed.current || typeof defaultValue !== 'string' || defaultValue === '') return;
    loaded.current = true;
    editor.update(() => $loadHtml(editor, defaultValue), { tag: LOAD_TAG, discrete: true });
    lastReported.current = editorHtml(editor);
    onHtmlRef.current?.(lastReported.current);
  }, [editor, defaultValue]);

  useEffect(() => {
    let timer: ReturnType<typeof setTimeout> | undefined;
    if (lastReported.current === null) lastReported.current = defaultValue || editorHtml(editor);
    const unregister = editor.registerUpdateListener(({ dirtyElements, dirtyLeaves, tags, editorState }) => {
      // The framework's own first paragraph comes as a merged update; only what follows is the user's.
      if (tags.has(LOAD_TAG) || tags.has(HISTORY_MERGE_TAG) || (dirtyElements.size === 0 && dirtyLeaves.size === 0)) return;
      typed.current = true;
      if (onHtmlRef.current) onHtmlRef.current(editorState.read(() => $editorHtml(editor), { editor }));
      if (timer !== undefined) clearTimeout(timer);
      timer = setTimeout(() => {
        timer = undefined;
        const html = editorHtml(editor);
        if (html === lastReported.current) return;
        lastReported.current = html;
        onChangeRef.current?.(editor.getEditorState(), editor);
      }, debounceMs);
    });
    return () => {
      unregister();
      if (timer !== undefined) clearTimeout(timer);
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps -- the starting value only seeds the comparison
  }, [editor, debounceMs]);

  return null;
}
