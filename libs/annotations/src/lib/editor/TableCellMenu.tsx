// The round button at the top-right of the cell holding the caret, and its menu of table actions.
import { useLexicalComposerContext } from '@lexical/react/LexicalComposerContext';
import {
  $deleteTableColumnAtSelection,
  $deleteTableRowAtSelection,
  $getTableCellNodeFromLexicalNode,
  $getTableNodeFromLexicalNodeOrThrow,
  $insertTableColumnAtSelection,
  $insertTableRowAtSelection,
  $isTableCellNode,
  $isTableSelection,
  TableCellHeaderStates,
  type TableCellNode,
} from '@lexical/table';
import { mergeRegister } from '@lexical/utils';
import { $getNodeByKey, $getSelection, $isRangeSelection, $setSelection, COMMAND_PRIORITY_LOW, SELECTION_CHANGE_COMMAND, type LexicalEditor } from 'lexical';
import { ChevronDown } from 'lucide-react';
import * as React from 'react';
import { createPortal } from 'react-dom';
import { DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuLabel, DropdownMenuSeparator, DropdownMenuTrigger } from '@lumenleaf/design-system';
import { CELL_BACKGROUNDS, insertLabel, resetWidths } from './cellMenuRules';

const BUTTON = 28;

interface Target {
  key: string;
  rows: number;
  columns: number;
  top: number;
  left: number;
}

/** The caret's cell (or a cell selection's first), with how many rows and columns are selected. */
function $target(): { cell: TableCellNode; rows: number; columns: number } | null {
  const selection = $getSelection();
  if ($isTableSelection(selection)) {
    const cells = selection.getNodes().filter($isTableCellNode);
    const shape = selection.getShape();
    return cells[0] ? { cell: cells[0], rows: shape.toY - shape.fromY + 1, columns: shape.toX - shape.fromX + 1 } : null;
  }
  if (!$isRangeSelection(selection)) return null;
  const cell = $getTableCellNodeFromLexicalNode(selection.anchor.getNode());
  return cell ? { cell, rows: 1, columns: 1 } : null;
}

function $selectedCells(fallback: TableCellNode): TableCellNode[] {
  const selection = $getSelection();
  return $isTableSelection(selection) ? selection.getNodes().filter($isTableCellNode) : [fallback];
}

function locate(editor: LexicalEditor, anchor: HTMLElement | null): Target | null {
  return editor.read(() => {
    const found = $target();
    if (!found || !anchor) return null;
    const element = editor.getElementByKey(found.cell.getKey());
    if (!element) return null;
    const cell = element.getBoundingClientRect();
    const frame = anchor.getBoundingClientRect();
    const left = cell.right - frame.left - BUTTON - 5;
    // Hidden when it would stick out of a scrolling table's box.
    const scroller = element.closest('table')?.parentElement;
    if (scroller && cell.right - 5 > scroller.getBoundingClientRect().right + 0.5) return null;
    return { key: found.cell.getKey(), rows: found.rows, columns: found.columns, top: cell.top - frame.top + 3, left };
  });
}

export function TableCellMenu({ anchor }: { anchor: HTMLElement | null }) {
  const [editor] = useLexicalComposerContext();
  const [target, setTarget] = React.useState<Target | null>(null);
  const [dragging, setDragging] = React.useState(false);

  React.useEffect(() => {
    let timer: ReturnType<typeof setTimeout> | undefined;
    const later = () => {
      clearTimeout(timer);
      timer = setTimeout(() => setTarget(locate(editor, anchor)), 0);
    };
    const root = editor.getRootElement();
    const down = () => setDragging(true);
    const up = () => {
      setDragging(false);
      later();
    };
    root?.addEventListener('pointerdown', down);
    window.addEventListener('pointerup', up);
    const stop = mergeRegister(
      editor.registerUpdateListener(later),
      editor.registerCommand(SELECTION_CHANGE_COMMAND, () => (later(), false), COMMAND_PRIORITY_LOW),
    );
    return () => {
      clearTimeout(timer);
      root?.removeEventListener('pointerdown', down);
      window.removeEventListener('pointerup', up);
      stop();
    };
  }, [editor, anchor]);

  if (!target || dragging || !anchor) return null;
  const act = (change: (cell: TableCellNode) => void, clearSelection = false) =>
    editor.update(() => {
      const cell = $getNodeByKey(target.key);
      if (!$isTableCellNode(cell)) return;
      change(cell);
      if (clearSelection) $setSelection(null);
    });
  const repeat = (times: number, step: () => void) => {
    for (let index = 0; index < times; index++) step();
  };

  return createPortal(
    <DropdownMenu modal={false}>
      <DropdownMenuTrigger asChild>
        <button
          type="button"
          aria-label="Table cell actions"
          className="lmf-absolute lmf-z-10 lmf-flex lmf-items-center lmf-justify-center lmf-rounded-full lmf-border lmf-border-border lmf-bg-background lmf-shadow-sm"
          style={{ top: target.top, left: target.left, width: BUTTON, height: BUTTON }}
          onMouseDown={(event) => event.preventDefault()}
        >
          <ChevronDown className="lmf-h-4 lmf-w-4" aria-hidden="true" />
        </button>
      </DropdownMenuTrigger>
      <DropdownMenuContent align="end" className="lmf-max-h-96 lmf-overflow-y-auto" onCloseAutoFocus={(event) => event.preventDefault()}>
        <DropdownMenuLabel>Background Color</DropdownMenuLabel>
        <div className="lmf-grid lmf-grid-cols-6 lmf-gap-1 lmf-px-2 lmf-pb-2">
          {CELL_BACKGROUNDS.map((colour) => (
            <DropdownMenuItem
              key={colour.label}
              aria-label={colour.label}
              className="lmf-h-6 lmf-w-6 lmf-rounded lmf-border lmf-border-border lmf-p-0"
              style={{ background: colour.value ?? 'transparent' }}
              onSelect={() => act((cell) => $selectedCells(cell).forEach((each) => each.setBackgroundColor(colour.value)))}
            />
          ))}
        </div>
        <DropdownMenuSeparator />
        {(['top', 'middle', 'bottom'] as const).map((align) => (
          <DropdownMenuItem key={align} onSelect={() => act((cell) => $selectedCells(cell).forEach((each) => each.setVerticalAlign(align)))}>
            {`${align[0]!.toUpperCase()}${align.slice(1)} Align`}
          </DropdownMenuItem>
        ))}
        <DropdownMenuSeparator />
        <DropdownMenuItem onSelect={() => act((cell) => { const table = $getTableNodeFromLexicalNodeOrThrow(cell); table.setFrozenRows(table.getFrozenRows() ? 0 : 1); }, true)}>
          Toggle First Row Freeze
        </DropdownMenuItem>
        <DropdownMenuItem onSelect={() => act((cell) => { const table = $getTableNodeFromLexicalNodeOrThrow(cell); table.setFrozenColumns(table.getFrozenColumns() ? 0 : 1); }, true)}>
          Toggle First Column Freeze
        </DropdownMenuItem>
        <DropdownMenuSeparator />
        <DropdownMenuItem onSelect={() => act(() => repeat(target.rows, () => $insertTableRowAtSelection(false)))}>{insertLabel('row', target.rows, 'above')}</DropdownMenuItem>
        <DropdownMenuItem onSelect={() => act(() => repeat(target.rows, () => $insertTableRowAtSelection(true)))}>{insertLabel('row', target.rows, 'below')}</DropdownMenuItem>
        <DropdownMenuItem onSelect={() => act(() => repeat(target.columns, () => $insertTableColumnAtSelection(false)))}>{insertLabel('column', target.columns, 'left')}</DropdownMenuItem>
        <DropdownMenuItem onSelect={() => act(() => repeat(target.columns, () => $insertTableColumnAtSelection(true)))}>{insertLabel('column', target.columns, 'right')}</DropdownMenuItem>
        <DropdownMenuSeparator />
        <DropdownMenuItem onSelect={() => act(() => $deleteTableColumnAtSelection())}>Delete column</DropdownMenuItem>
        <DropdownMenuItem onSelect={() => act(() => $deleteTableRowAtSelection())}>Delete row</DropdownMenuItem>
        <DropdownMenuItem onSelect={() => act((cell) => $getTableNodeFromLexicalNodeOrThrow(cell).remove(), true)}>Delete table</DropdownMenuItem>
        <DropdownMenuSeparator />
        <HeaderItem editor={editor} cellKey={target.key} kind="row" onSelect={(cell) => act(() => toggleHeaders(cell, 'row'), true)} />
        <HeaderItem editor={editor} cellKey={target.key} kind="column" onSelect={(cell) => act(() => toggleHeaders(cell, 'column'), true)} />
        <DropdownMenuItem
          onSelect={() =>
            act((cell) => {
              const table = $getTableNodeFromLexicalNodeOrThrow(cell);
              const width = editor.getElementByKey(table.getKey())?.parentElement?.clientWidth ?? 0;
              table.setColWidths(resetWidths(width, table.getColumnCount()));
            }, true)
          }
        >
          Reset Column Width
        </DropdownMenuItem>
      </DropdownMenuContent>
    </DropdownMenu>,
    anchor,
  );
}

function $rowOrColumnCells(cell: TableCellNode, kind: 'row' | 'column'): TableCellNode[] {
  const table = $getTableNodeFromLexicalNodeOrThrow(cell);
  const row = cell.getParentOrThrow();
  if (kind === 'row') return row.getChildren().filter($isTableCellNode);
  const column = row.getChildren().indexOf(cell);
  return table.getChildren().flatMap((each) => {
    const found = (each as typeof row).getChildren()[column];
    return $isTableCellNode(found) ? [found] : [];
  });
}

function toggleHeaders(cellKey: string, kind: 'row' | 'column'): void {
  const cell = $getNodeByKey(cellKey);
  if (!$isTableCellNode(cell)) return;
  const state = kind === 'row' ? TableCellHeaderStates.ROW : TableCellHeaderStates.COLUMN;
  for (const each of $rowOrColumnCells(cell, kind)) each.toggleHeaderStyle(state);
}

function HeaderItem({ editor, cellKey, kind, onSelect }: { editor: LexicalEditor; cellKey: string; kind: 'row' | 'column'; onSelect(cellKey: string): void }) {
  const has = editor.read(() => {
    const cell = $getNodeByKey(cellKey);
    return $isTableCellNode(cell) && cell.hasHeaderState(kind === 'row' ? TableCellHeaderStates.ROW : TableCellHeaderStates.COLUMN);
  });
  return <DropdownMenuItem onSelect={() => onSelect(cellKey)}>{`${has ? 'Remove' : 'Add'} ${kind} header`}</DropdownMenuItem>;
}
