// The assessments' rich-text editor: a toolbar over an editing surface, lists, tables and links, and
// its document reported as HTML a moment after the user stops typing.
import { AutoLinkPlugin, createLinkMatcherWithRegExp } from '@lexical/react/LexicalAutoLinkPlugin';
import { LexicalComposer } from '@lexical/react/LexicalComposer';
import { useLexicalComposerContext } from '@lexical/react/LexicalComposerContext';
import { ContentEditable } from '@lexical/react/LexicalContentEditable';
import { LexicalErrorBoundary } from '@lexical/react/LexicalErrorBoundary';
import { HistoryPlugin } from '@lexical/react/LexicalHistoryPlugin';
import { LinkPlugin } from '@lexical/react/LexicalLinkPlugin';
import { CheckListPlugin } from '@lexical/react/LexicalCheckListPlugin';
import { ListPlugin } from '@lexical/react/LexicalListPlugin';
import { RichTextPlugin } from '@lexical/react/LexicalRichTextPlugin';
import { TablePlugin } from '@lexical/react/LexicalTablePlugin';
import { cn } from '@lumenleaf/design-system';
import type { EditorState, LexicalEditor } from 'lexical';
import { useEffect, useMemo, useState, type ReactNode } from 'react';
import { editorConfig } from './editorConfig';
import { AUTO_LINK_PATTERN, linkAddress } from './formatting';
import { EditorPlaceholder, useSeen } from './LazyStart';
import { BlockCopyPastePlugin, PasteWithoutFontsPlugin } from './plugins/ClipboardPlugins';
import { HtmlSyncPlugin } from './plugins/HtmlSyncPlugin';
import { NodeStructurePlugin } from './plugins/NodeStructurePlugin';
import { TabPlugin } from './plugins/TabPlugin';
import { TableControlsPlugin } from './tables/TableControlsPlugin';
import { ReadOnlyEditor } from './ReadOnlyEditor';
import { Toolbar } from './Toolbar';
import './editor.css';

export interface AssessmentEditorProps {
  defaultValue?: string;
  onChange?: (editorState: EditorState, editor: LexicalEditor) => void;
  onBlur?: () => void;
  onFocus?: () => void;
  placeholder?: string;
  readOnly?: boolean;
  className?: string;
  namespace?: string;
  disabled?: boolean;
  disableCopyPaste?: boolean;
  debounceMs?: number;
  lazyInit?: boolean;
  /** When given, the toolbar offers the reset to the template. */
  onReset?: () => void;
  /** Extra plugins. */
  children?: ReactNode;
}

const AUTO_LINK_MATCHERS = [createLinkMatcherWithRegExp(new RegExp(AUTO_LINK_PATTERN.source), (text) => (text.startsWith('http') ? text : `https://${text}`))];
const validLink = (address: string) => linkAddress(address) !== undefined;

/** Tells its owner once the editor it sits in is built. */
export function EditorReadyPlugin({ onReady }: { onReady: () => void }) {
  useEffect(onReady, [onReady]);
  return null;
}

/** Follows `disabled` and the focus of the editing surface. */
function EditableStatePlugin({ disabled, onFocus, onBlur }: { disabled: boolean; onFocus?: () => void; onBlur?: () => void }) {
  const [editor] = useLexicalComposerContext();
  useEffect(() => editor.setEditable(!disabled), [editor, disabled]);
  useEffect(
    () =>
      editor.registerRootListener((root, previous) => {
        const focus = () => onFocus?.();
        const blur = () => onBlur?.();
        previous?.removeEventListener('focus', focus);
        previous?.removeEventListener('blur', blur);
        root?.addEventListener('focus', focus);
        root?.addEventListener('blur', blur);
      }),
    [editor, onFocus, onBlur],
  );
  return null;
}

function EditableEditor({
  defaultValue,
  onChange,
  onBlur,
  onFocus,
  placeholder,
  className,
  namespace,
  disabled,
  disableCopyPaste,
  debounceMs,
  onReset,
  children,
  onReady,
}: Required<Pick<AssessmentEditorProps, 'placeholder' | 'namespace' | 'debounceMs'>> & AssessmentEditorProps & { onReady: () => void }) {
  const config = useMemo(() => editorConfig(namespace, !disabled), [namespace, disabled]);
  return (
    <LexicalComposer initialConfig={config}>
      <div className={cn('lmf-rounded-md lmf-border lmf-border-input lmf-bg-background', disabled && 'lmf-opacity-60', className)} data-assessment-editor={namespace}>
        <ToolbarSlot onReset={onReset} />
        <div className="lmf-relative">
          <RichTextPlugin
            contentEditable={<ContentEditable className="lmf-assessment-editor lmf-min-h-[80px] lmf-px-3 lmf-py-2 lmf-outline-none" aria-label={placeholder} aria-placeholder={placeholder} placeholder={<Placeholder text={placeholder} />} />}
            ErrorBoundary={LexicalErrorBoundary}
          />
        </div>
      </div>
      <NodeStructurePlugin />
      <HistoryPlugin />
      <ListPlugin />
      <CheckListPlugin />
      <LinkPlugin validateUrl={validLink} />
      <AutoLinkPlugin matchers={AUTO_LINK_MATCHERS} />
      <TablePlugin hasCellMerge={false} hasCellBackgroundColor hasTabHandler hasHorizontalScroll={false} />
      <TableControlsPlugin />
      <TabPlugin />
      <PasteWithoutFontsPlugin />
      {disableCopyPaste && <BlockCopyPastePlugin />}
      <EditableStatePlugin disabled={Boolean(disabled)} onFocus={onFocus} onBlur={onBlur} />
      <HtmlSyncPlugin defaultValue={defaultValue} debounceMs={debounceMs} onChange={onChange} />
      <EditorReadyPlugin onReady={onReady} />
      {children}
    </LexicalComposer>
  );
}

function ToolbarSlot({ onReset }: { onReset?: () => void }) {
  const [editor] = useLexicalComposerContext();
  return <Toolbar editor={editor} onReset={onReset} />;
}

export function Placeholder({ text }: { text: string }) {
  return <div className="lmf-pointer-events-none lmf-absolute lmf-left-3 lmf-top-2 lmf-select-none lmf-text-muted-foreground">{text}</div>;
}

export function AssessmentEditor({
  placeholder = 'Enter text...',
  readOnly = false,
  namespace = 'AssessmentEditor',
  debounceMs = 300,
  lazyInit = false,
  ...props
}: AssessmentEditorProps) {
  const { ref, seen } = useSeen(lazyInit);
  const [ready, setReady] = useState(false);
  if (readOnly) {
    return (
      <ReadOnlyEditor defaultValue={props.defaultValue} namespace={namespace} className={props.className}>
        {props.children}
      </ReadOnlyEditor>
    );
  }
  if (!seen) {
    return (
      <div ref={ref}>
        <EditorPlaceholder>Loading editor...</EditorPlaceholder>
      </div>
    );
  }
  return (
    <>
      {!ready && <EditorPlaceholder>Initializing editor...</EditorPlaceholder>}
      <div className={ready ? undefined : 'lmf-hidden'}>
        <EditableEditor {...props} placeholder={placeholder} namespace={namespace} debounceMs={debounceMs} onReady={() => setReady(true)} />
      </div>
    </>
  );
}
