// One toolbar for several small fields: the provider holds the field being edited, and the shared
// toolbar drives it.
import { createContext, useContext, useMemo, useState, type ReactNode } from 'react';
import type { LexicalEditor } from 'lexical';
import { InactiveToolbar, Toolbar } from './Toolbar';

export interface SharedEditorValue {
  activeEditor: LexicalEditor | null;
  activeEditorId: string | null;
  setActiveEditor: (editor: LexicalEditor | null, editorId: string | null) => void;
}

const SharedEditorContext = createContext<SharedEditorValue | null>(null);

/** Marks the shared toolbar: focus moving into it is no blur of the active field. */
export const SHARED_TOOLBAR_ATTRIBUTE = 'data-shared-toolbar';

export function SharedEditorProvider({ children }: { children: ReactNode }) {
  const [active, setActive] = useState<{ editor: LexicalEditor | null; id: string | null }>({ editor: null, id: null });
  const value = useMemo<SharedEditorValue>(
    () => ({ activeEditor: active.editor, activeEditorId: active.id, setActiveEditor: (editor, id) => setActive({ editor, id }) }),
    [active],
  );
  return <SharedEditorContext.Provider value={value}>{children}</SharedEditorContext.Provider>;
}

export function useSharedEditor(): SharedEditorValue {
  const value = useContext(SharedEditorContext);
  if (!value) throw new Error('useSharedEditor must be used within a SharedEditorProvider');
  return value;
}

/** The shared editor, or null where a field stands outside any provider. */
export const useOptionalSharedEditor = () => useContext(SharedEditorContext);

export function SharedToolbarPlugin({ className }: { className?: string }) {
  const { activeEditor } = useSharedEditor();
  return (
    <div {...{ [SHARED_TOOLBAR_ATTRIBUTE]: 'true' }} className={className}>
      {activeEditor ? <Toolbar editor={activeEditor} /> : <InactiveToolbar />}
    </div>
  );
}

export const isInSharedToolbar = (target: EventTarget | null) =>
  target instanceof Element && target.closest(`[${SHARED_TOOLBAR_ATTRIBUTE}="true"]`) !== null;
