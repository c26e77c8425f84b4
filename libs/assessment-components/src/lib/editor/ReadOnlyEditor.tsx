// A read-only editor: its document is built from the stored HTML as any editor's is, and shown through
// the stored-HTML renderer rather than an editing surface.
import { LexicalComposer } from '@lexical/react/LexicalComposer';
import { useMemo, useState, type ReactNode } from 'react';
import { HtmlContent } from '../html';
import { editorConfig } from './editorConfig';
import { HtmlSyncPlugin } from './plugins/HtmlSyncPlugin';
import { NodeStructurePlugin } from './plugins/NodeStructurePlugin';

export function ReadOnlyEditor({ defaultValue, namespace, className, children }: { defaultValue?: string; namespace: string; className?: string; children?: ReactNode }) {
  const config = useMemo(() => editorConfig(namespace, false), [namespace]);
  const [html, setHtml] = useState('');
  return (
    <LexicalComposer initialConfig={config}>
      <NodeStructurePlugin />
      <HtmlSyncPlugin defaultValue={defaultValue} debounceMs={0} onHtml={setHtml} />
      {children}
      <HtmlContent html={html} className={className} />
    </LexicalComposer>
  );
}
