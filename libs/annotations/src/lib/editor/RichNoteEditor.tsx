// The rich note editor: toolbar over a scrolling content area. It is uncontrolled: the note's HTML is
// read once when it opens, so its own output fed back never moves the caret.
import { LexicalComposer } from '@lexical/react/LexicalComposer';
import { ContentEditable } from '@lexical/react/LexicalContentEditable';
import { LexicalErrorBoundary } from '@lexical/react/LexicalErrorBoundary';
import { HistoryPlugin } from '@lexical/react/LexicalHistoryPlugin';
import { HorizontalRulePlugin } from '@lexical/react/LexicalHorizontalRulePlugin';
import { LinkPlugin } from '@lexical/react/LexicalLinkPlugin';
import { ListPlugin } from '@lexical/react/LexicalListPlugin';
import { RichTextPlugin } from '@lexical/react/LexicalRichTextPlugin';
import { TablePlugin } from '@lexical/react/LexicalTablePlugin';
import * as React from 'react';
import { lmfLogger } from '@lumenleaf/common';
import { richTextNodes } from './nodes';
import { NoteToolbar } from './NoteToolbar';
import { LoadNotePlugin, NoteTabPlugin, PasteCleanupPlugin, ReportChangesPlugin, TableWidthsPlugin } from './plugins';
import { TableCellMenu } from './TableCellMenu';
import { TableHoverControls } from './TableHoverControls';
import { NOTE_EDITOR_THEME } from './theme';
import { linkTarget } from './toolbarState';

export interface RichNoteEditorProps {
  initialHtml: string | undefined;
  onChange(html: string): void;
  placeholder?: string;
  readOnly?: boolean;
}

const validateLink = (url: string) => linkTarget(url) !== undefined;

export function RichNoteEditor({ initialHtml, onChange, placeholder = 'Enter text...', readOnly = false }: RichNoteEditorProps) {
  const [area, setArea] = React.useState<HTMLDivElement | null>(null);
  const config = React.useMemo(
    () => ({
      namespace: 'rich-note',
      editable: !readOnly,
      theme: NOTE_EDITOR_THEME,
      nodes: [...richTextNodes],
      onError: (error: Error) => lmfLogger.error(`The rich note editor failed: ${error.message}`),
    }),
    [readOnly],
  );
  return (
    <LexicalComposer initialConfig={config}>
      <div className="lmf-rounded-md lmf-border lmf-border-input">
        <NoteToolbar />
        <div ref={setArea} className="lmf-relative lmf-max-h-[60vh] lmf-overflow-auto lmf-p-3">
          <RichTextPlugin
            contentEditable={<ContentEditable aria-label="Annotation text" className="lmf-min-h-40 lmf-outline-none" />}
            placeholder={<div className="lmf-pointer-events-none lmf-absolute lmf-left-3 lmf-top-3 lmf-text-muted-foreground">{placeholder}</div>}
            ErrorBoundary={LexicalErrorBoundary}
          />
          <TableCellMenu anchor={area} />
          <TableHoverControls anchor={area} />
        </div>
      </div>
      <HistoryPlugin />
      <ListPlugin />
      <LinkPlugin validateUrl={validateLink} />
      <HorizontalRulePlugin />
      <TablePlugin hasCellMerge={false} hasCellBackgroundColor hasTabHandler />
      <TableWidthsPlugin />
      <NoteTabPlugin />
      <PasteCleanupPlugin />
      <LoadNotePlugin html={initialHtml} />
      <ReportChangesPlugin onChange={onChange} />
    </LexicalComposer>
  );
}
