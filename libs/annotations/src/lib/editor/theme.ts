// The classes the editor writes into a note's HTML. Each stays a whole literal string here, so the
// page's style build finds it and stored notes keep their look wherever they are shown.
import type { EditorThemeClasses } from 'lexical';

export const NOTE_EDITOR_THEME: EditorThemeClasses = {
  paragraph: 'lmf-mb-1',
  hr: 'lmf-my-2 lmf-border-t lmf-border-border',
  text: {
    bold: 'lmf-font-bold',
    italic: 'lmf-italic',
    underline: 'lmf-underline',
    strikethrough: 'lmf-line-through',
    underlineStrikethrough: 'lmf-[text-decoration-line:underline_line-through]',
  },
  list: {
    ol: 'lmf-ml-6 lmf-mb-1 lmf-list-[decimal]',
    ul: 'lmf-ml-6 lmf-mb-1 lmf-list-[disc]',
    nested: { listitem: 'lmf-list-none' },
  },
  table: 'lmf-border-collapse lmf-my-2 lmf-border-unset lmf-min-w-full',
  tableCellHeader: 'lmf-table-cell-header !lmf-bg-primary/10 lmf-font-bold',
  tableCell: 'lmf-table-cell lmf-border lmf-border-border lmf-min-w-12 lmf-px-2 lmf-py-1 lmf-align-top lmf-text-left lmf-[overflow-wrap:anywhere]',
  tableRow: 'lmf-min-h-6',
  link: 'lmf-text-blue-500 lmf-underline hover:lmf-text-blue-600',
};
