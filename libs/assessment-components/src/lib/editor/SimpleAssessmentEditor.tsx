// A small field without a toolbar of its own: while it has the focus, the shared toolbar drives it.
import { LexicalComposer } from '@lexical/react/LexicalComposer';
import { useLexicalComposerContext } from '@lexical/react/LexicalComposerContext';
import { ContentEditable } from '@lexical/react/LexicalContentEditable';
import { LexicalErrorBoundary } from '@lexical/react/LexicalErrorBoundary';
import { HistoryPlugin } from '@lexical/react/LexicalHistoryPlugin';
import { LinkPlugin } from '@lexical/react/LexicalLinkPlugin';
import { ListPlugin } from '@lexical/react/LexicalListPlugin';
import { RichTextPlugin } from '@lexical/react/LexicalRichTextPlugin';
import { TablePlugin } from '@lexical/react/LexicalTablePlugin';
import { cn } from '@lumenleaf/design-system';
import { $setSelection, type EditorState, type LexicalEditor } from 'lexical';
import { useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { EditorReadyPlugin, Placeholder } from './AssessmentEditor';
import { editorConfig } from './editorConfig';
import { linkAddress } from './formatting';
import { EditorPlaceholder, useSeen } from './LazyStart';
import { PasteWithoutFontsPlugin } from './plugins/ClipboardPlugins';
import { HtmlSyncPlugin } from './plugins/HtmlSyncPlugin';
import { NodeStructurePlugin } from './plugins/NodeStructurePlugin';
import { ReadOnlyEditor } from './ReadOnlyEditor';
import { isInSharedToolbar, useOptionalSharedEditor } from './SharedEditor';
import './editor.css';

export interface SimpleAssessmentEditorProps {
  defaultValue?: string;
  onChange?: (editorState: EditorState, editor: LexicalEditor) => void;
  placeholder?: string;
  readOnly?: boolean;
  className?: string;
  namespace?: string;
  disabled?: boolean;
  /** Its name for the shared toolbar. */
  editorId?: string;
  onFocus?: (editorId: string | undefined) => void;
  onBlur?: () => void;
  debounceMs?: number;
  lazyInit?: boolean;
  children?: ReactNode;
}

const validLink = (address: string) => linkAddress(address) !== undefined;

function SharedFocusPlugin({ editorId, disabled, onFocus, onBlur }: Pick<SimpleAssessmentEditorProps, 'editorId' | 'disabled' | 'onFocus' | 'onBlur'>) {
  const [editor] = useLexicalComposerContext();
  const shared = useOptionalSharedEditor();
  const sharedRef = useRef(shared);
  sharedRef.current = shared;
  useEffect(() => editor.setEditable(!disabled), [editor, disabled]);
  useEffect(
    () =>
      editor.registerRootListener((root, previous) => {
        const focus = () => {
          sharedRef.current?.setActiveEditor(editor, editorId ?? null);
          onFocus?.(editorId);
        };
        const blur = (event: FocusEvent) => {
          if (isInSharedToolbar(event.relatedTarget)) return;
          editor.update(() => $setSelection(null));
          if (sharedRef.current?.activeEditor === editor) sharedRef.current.setActiveEditor(null, null);
          onBlur?.();
        };
        previous?.removeEventListener('focus', focus);
        previous?.removeEventListener('blur', blur);
        root?.addEventListener('focus', focus);
        root?.addEventListener('blur', blur);
      }),
    [editor, editorId, onFocus, onBlur],
  );
  return null;
}

export function SimpleAssessmentEditor({
  placeholder = 'Enter text...',
  readOnly = false,
  namespace = 'SimpleAssessmentEditor',
  debounceMs = 300,
  lazyInit = false,
  defaultValue,
  onChange,
  className,
  disabled,
  editorId,
  onFocus,
  onBlur,
  children,
}: SimpleAssessmentEditorProps) {
  const { ref, seen } = useSeen(lazyInit);
  const [ready, setReady] = useState(false);
  const config = useMemo(() => editorConfig(namespace, !disabled), [namespace, disabled]);
  if (readOnly) return <ReadOnlyEditor defaultValue={defaultValue} namespace={namespace} className={className} />;
  if (!seen) {
    return (
      <div ref={ref}>
        <EditorPlaceholder small>Loading editor...</EditorPlaceholder>
      </div>
    );
  }
  return (
    <>
      {!ready && <EditorPlaceholder small>Initializing editor...</EditorPlaceholder>}
      <div className={cn('lmf-relative', !ready && 'lmf-hidden', className)} data-simple-editor={editorId}>
        <LexicalComposer initialConfig={config}>
          <RichTextPlugin
            contentEditable={
              <ContentEditable
                className="lmf-assessment-editor lmf-min-h-[24px] lmf-border-b lmf-border-input lmf-px-1 lmf-text-sm lmf-outline-none"
                aria-label={placeholder}
                aria-placeholder={placeholder}
                placeholder={<Placeholder text={placeholder} />}
              />
            }
            ErrorBoundary={LexicalErrorBoundary}
          />
          <NodeStructurePlugin />
          <HistoryPlugin />
          <ListPlugin />
          <LinkPlugin validateUrl={validLink} />
          <TablePlugin hasCellMerge={false} hasCellBackgroundColor hasTabHandler={false} hasHorizontalScroll={false} />
          <PasteWithoutFontsPlugin />
          <SharedFocusPlugin editorId={editorId} disabled={disabled} onFocus={onFocus} onBlur={onBlur} />
          <HtmlSyncPlugin defaultValue={defaultValue} debounceMs={debounceMs} onChange={onChange} />
          <EditorReadyPlugin onReady={() => setReady(true)} />
          {children}
        </LexicalComposer>
      </div>
    </>
  );
}
