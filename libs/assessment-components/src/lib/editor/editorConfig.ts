// The configuration every assessment editor is built from: its nodes, its theme and its error path.
import type { InitialConfigType } from '@lexical/react/LexicalComposer';
import type { Klass, LexicalNode, LexicalNodeReplacement } from 'lexical';
import { EDITOR_NODES } from './nodes';
import { EDITOR_THEME } from './theme';

export function editorConfig(namespace: string, editable: boolean, extraNodes: ReadonlyArray<Klass<LexicalNode> | LexicalNodeReplacement> = []): InitialConfigType {
  return {
    namespace,
    editable,
    theme: EDITOR_THEME,
    nodes: [...EDITOR_NODES, ...extraNodes],
    onError: (error: Error) => {
      console.error('The rich-text editor failed:', error);
    },
  };
}
