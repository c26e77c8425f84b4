// The table controls drawn over the editing surface: the cell action button with its menu, the
// column and row resizer, and the buttons that add a row below or a column to the right.
import { useLexicalComposerContext } from '@lexical/react/LexicalComposerContext';
import {
  $computeTableMapSkipCellCheck,
  $deleteTableColumnAtSelection,
  $deleteTableRowAtSelection,
  $findTableNode,
  $getTableCellNodeFromLexicalNode,
  $getTableCellNodeRect,
  $insertTableColumnAtSelection,
  $insertTableRowAtSelection,
  $isTableCellNode,
  $isTableRowNode,
  $isTableSelection,
  TableCellHeaderStates,
  type TableCellNode,
  type TableNode,
} from '@lexical/table';
import { mergeRegister } from '@lexical/utils';
import { Button, DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuLabel, DropdownMenuSeparator, DropdownMenuTrigger } from '@lumenleaf/design-system';
import { $getNearestNodeFromDOMNode, $getSelection, $isRangeSelection, type LexicalEditor } from 'lexical';
import { ChevronDown, Plus } from 'lucide-react';
import { useCallback, useEffect, useRef, useState } from 'react';
import { createPortal } from 'react-dom';
import { CELL_COLOURS } from '../formatting';
import {
  ADD_BUTTON_SIZE,
  columnHeaderLabel,
  insertColumnsLabel,
  insertRowsLabel,
  RESIZE_GUIDE_SIZE,
  RESIZE_HANDLE_SIZE,
  resetWidths,
  resizedHeight,
  resizedWidth,
  rowHeaderLabel,
  settledSampler,
} from './tableRules';

interface Box {
  top: number;
  left: number;
  width: number;
  height: number;
}

/** Where an element lies inside the anchor the controls are drawn in. */
function boxIn(anchor: HTMLElement, element: Element): Box {
  const outer = anchor.getBoundingClientRect();
  const inner = element.getBoundingClientRect();
  return { top: inner.top - outer.top + anchor.scrollTop, left: inner.left - outer.left + anchor.scrollLeft, width: inner.width, height: inner.height };
}

/** The cells a menu action applies to: every selected cell, else the caret's. */
function $targetCells(): TableCellNode[] {
  const selection = $getSelection();
  if ($isTableSelection(selection)) return selection.getNodes().filter($isTableCellNode);
  if ($isRangeSelection(selection)) {
    const cell = $getTableCellNodeFromLexicalNode(selection.anchor.getNode());
    return cell ? [cell] : [];
  }
  return [];
}

function $caretCell(): TableCellNode | null {
  const selection = $getSelection();
  if ($isRangeSelection(selection)) return $getTableCellNodeFromLexicalNode(selection.anchor.getNode());
  if ($isTableSelection(selection)) return $getTableCellNodeFromLexicalNode(selection.anchor.getNode());
  return null;
}

function $columnCount(table: TableNode): number {
  const [map] = $computeTableMapSkipCellCheck(table, null, null);
  return map[0]?.length ?? 0;
}

interface MenuFacts {
  rows: number;
  columns: number;
  rowIsHeader: boolean;
  columnIsHeader: boolean;
}

function $menuFacts(): MenuFacts {
  const selection = $getSelection();
  const cell = $caretCell();
  let rows = 1;
  let columns = 1;
  if ($isTableSelection(selection)) {
    const shape = selection.getShape();
    rows = shape.toY - shape.fromY + 1;
    columns = shape.toX - shape.fromX + 1;
  }
  return {
    rows,
    columns,
    rowIsHeader: cell?.hasHeaderState(TableCellHeaderStates.ROW) ?? false,
    columnIsHeader: cell?.hasHeaderState(TableCellHeaderStates.COLUMN) ?? false,
  };
}

function CellActionMenu({ editor, tableArea }: { editor: LexicalEditor; tableArea: () => HTMLElement | null }) {
  const [facts, setFacts] = useState<MenuFacts>({ rows: 1, columns: 1, rowIsHeader: false, columnIsHeader: false });
  const run = (change: () => void) => editor.update(change);
  const eachCell = (change: (cell: TableCellNode) => void) => run(() => $targetCells().forEach(change));
  const withTable = (change: (table: TableNode, cell: TableCellNode) => void) =>
    run(() => {
      const cell = $caretCell();
      const table = cell && $findTableNode(cell);
      if (cell && table) change(table, cell);
    });
  const repeat = (times: number, change: () => void) => run(() => Array.from({ length: times }).forEach(change));
  const toggleHeader = (state: number, along: 'row' | 'column') =>
    withTable((table, cell) => {
      const { rowIndex, columnIndex } = $getTableCellNodeRect(cell) ?? { rowIndex: 0, columnIndex: 0 };
      const [map] = $computeTableMapSkipCellCheck(table, null, null);
      const cells = along === 'row' ? (map[rowIndex] ?? []).map((value) => value.cell) : map.map((row) => row[columnIndex]?.cell);
      const turnOn = !cell.hasHeaderState(state);
      for (const target of new Set(cells)) if (target && target.hasHeaderState(state) !== turnOn) target.toggleHeaderStyle(state);
    });

  return (
    <DropdownMenu modal={false} onOpenChange={(open) => open && setFacts(editor.read(() => $menuFacts()))}>
      <DropdownMenuTrigger asChild>
        <Button
          type="button"
          variant="secondary"
          size="icon"
          aria-label="Cell actions"
          className="lmf-h-5 lmf-w-5 lmf-rounded-full lmf-p-0 lmf-shadow"
          onMouseDown={(event) => event.preventDefault()}
        >
          <ChevronDown className="lmf-h-3 lmf-w-3" />
        </Button>
      </DropdownMenuTrigger>
      <DropdownMenuContent align="end" className="lmf-max-h-[70vh] lmf-overflow-y-auto">
        <DropdownMenuLabel>Background Color</DropdownMenuLabel>
        <div className="lmf-grid lmf-grid-cols-6 lmf-gap-1 lmf-px-2 lmf-pb-2">
          {CELL_COLOURS.map((colour) => (
            <DropdownMenuItem
              key={colour.name}
              aria-label={colour.name}
              title={colour.name}
              className="lmf-h-6 lmf-w-6 lmf-rounded lmf-border lmf-border-border lmf-p-0"
              style={{ backgroundColor: colour.value ?? 'transparent' }}
              onSelect={() => eachCell((cell) => cell.setBackgroundColor(colour.value))}
            />
          ))}
        </div>
        <DropdownMenuSeparator />
        {(['top', 'middle', 'bottom'] as const).map((align) => (
          <DropdownMenuItem key={align} onSelect={() => eachCell((cell) => cell.setVerticalAlign(align))}>
            {` ${align[0]!.toUpperCase()}${align.slice(1)} Align`}
          </DropdownMenuItem>
        ))}
        <DropdownMenuSeparator />
        <DropdownMenuItem onSelect={() => withTable((table) => table.setFrozenRows(table.getFrozenRows() > 0 ? 0 : 1))}>Toggle First Row Freeze</DropdownMenuItem>
        <DropdownMenuItem onSelect={() => withTable((table) => table.setFrozenColumns(table.getFrozenColumns() > 0 ? 0 : 1))}>Toggle First Column Freeze</DropdownMenuItem>
        <DropdownMenuSeparator />
        <DropdownMenuItem onSelect={() => repeat(facts.rows, () => $insertTableRowAtSelection(false))}>{insertRowsLabel(facts.rows, 'above')}</DropdownMenuItem>
        <DropdownMenuItem onSelect={() => repeat(facts.rows, () => $insertTableRowAtSelection(true))}>{insertRowsLabel(facts.rows, 'below')}</DropdownMenuItem>
        <DropdownMenuSeparator />
        <DropdownMenuItem onSelect={() => repeat(facts.columns, () => $insertTableColumnAtSelection(false))}>{insertColumnsLabel(facts.columns, 'left')}</DropdownMenuItem>
        <DropdownMenuItem onSelect={() => repeat(facts.columns, () => $insertTableColumnAtSelection(true))}>{insertColumnsLabel(facts.columns, 'right')}</DropdownMenuItem>
        <DropdownMenuSeparator />
        <DropdownMenuItem onSelect={() => run(() => $deleteTableColumnAtSelection())}>Delete column</DropdownMenuItem>
        <DropdownMenuItem onSelect={() => run(() => $deleteTableRowAtSelection())}>Delete row</DropdownMenuItem>
        <DropdownMenuItem onSelect={() => withTable((table) => table.remove())}>Delete table</DropdownMenuItem>
        <DropdownMenuSeparator />
        <DropdownMenuItem onSelect={() => toggleHeader(TableCellHeaderStates.ROW, 'row')}>{rowHeaderLabel(facts.rowIsHeader)}</DropdownMenuItem>
        <DropdownMenuItem onSelect={() => toggleHeader(TableCellHeaderStates.COLUMN, 'column')}>{columnHeaderLabel(facts.columnIsHeader)}</DropdownMenuItem>
        <DropdownMenuSeparator />
        <DropdownMenuItem
          onSelect={() =>
            withTable((table) => {
              const area = tableArea();
              const columns = $columnCount(table);
              if (area && columns > 0) table.setColWidths(resetWidths(area.clientWidth, columns));
            })
          }
        >
          Reset Column Width
        </DropdownMenuItem>
      </DropdownMenuContent>
    </DropdownMenu>
  );
}

interface Hovered {
  cell: HTMLTableCellElement;
  table: HTMLTableElement;
  lastRow: boolean;
  lastColumn: boolean;
}

function hoveredCell(target: EventTarget | null, root: HTMLElement): Hovered | null {
  if (!(target instanceof Element)) return null;
  const cell = target.closest<HTMLTableCellElement>('td, th');
  const table = cell?.closest('table');
  if (!cell || !table || !root.contains(table)) return null;
  const row = cell.parentElement as HTMLTableRowElement;
  const rows = table.rows;
  return { cell, table, lastRow: rows[rows.length - 1] === row, lastColumn: row.cells[row.cells.length - 1] === cell };
}

interface Drag {
  kind: 'column' | 'row';
  start: number;
  cell: HTMLTableCellElement;
  at: number;
}

export function TableControlsPlugin() {
  const [editor] = useLexicalComposerContext();
  const [root, setRoot] = useState<HTMLElement | null>(null);
  const [caretCell, setCaretCell] = useState<HTMLElement | null>(null);
  const [hovered, setHovered] = useState<Hovered | null>(null);
  const [settled, setSettled] = useState<Hovered | null>(null);
  const [drag, setDrag] = useState<Drag | null>(null);
  const [, redraw] = useState(0);
  const overControls = useRef(false);

  useEffect(() => editor.registerRootListener((next) => setRoot(next)), [editor]);
  const anchor = root?.parentElement ?? null;

  // The cell holding the caret, unless cells are being selected.
  useEffect(
    () =>
      mergeRegister(
        editor.registerUpdateListener(({ editorState }) => {
          const key = editorState.read(() => {
            const selection = $getSelection();
            if (!$isRangeSelection(selection)) return null;
            return $getTableCellNodeFromLexicalNode(selection.anchor.getNode())?.getKey() ?? null;
          });
          setCaretCell(key ? editor.getElementByKey(key) : null);
          redraw((count) => count + 1);
        }),
      ),
    [editor],
  );

  const sampler = useRef(settledSampler<Hovered | null>((value) => setSettled(value)));
  useEffect(() => () => sampler.current.cancel(), []);

  useEffect(() => {
    if (!root) return;
    const move = (event: MouseEvent) => {
      const found = hoveredCell(event.target, root);
      setHovered(found);
      sampler.current.push(found);
    };
    const leave = (event: MouseEvent) => {
      if (event.relatedTarget instanceof Element && event.relatedTarget.closest('[data-table-control]')) return;
      setHovered(null);
      sampler.current.push(null);
    };
    root.addEventListener('mousemove', move);
    root.addEventListener('mouseleave', leave);
    return () => {
      root.removeEventListener('mousemove', move);
      root.removeEventListener('mouseleave', leave);
    };
  }, [root]);

  const finishDrag = useCallback(
    (current: Drag, at: number) => {
      const distance = at - current.start;
      editor.update(() => {
        const cell = $getNearestNodeFromDOMNode(current.cell);
        if (!$isTableCellNode(cell)) return;
        const table = $findTableNode(cell);
        if (!table) return;
        if (current.kind === 'column') {
          const rect = $getTableCellNodeRect(cell);
          const columns = $columnCount(table);
          const shown = Array.from(current.cell.closest('table')?.querySelectorAll('col') ?? []).map((col) => col.getBoundingClientRect().width);
          const widths = [...(table.getColWidths() ?? (shown.length === columns ? shown : Array.from({ length: columns }, () => current.cell.offsetWidth)))];
          const column = rect ? rect.columnIndex + rect.colSpan - 1 : 0;
          widths[column] = resizedWidth(widths[column] ?? current.cell.offsetWidth, distance);
          table.setColWidths(widths);
        } else {
          const row = cell.getParent();
          if (!$isTableRowNode(row)) return;
          const rowElement = current.cell.parentElement as HTMLElement;
          row.setHeight(resizedHeight(row.getHeight() ?? rowElement.getBoundingClientRect().height, distance));
        }
      });
    },
    [editor],
  );

  useEffect(() => {
    if (!drag) return;
    const move = (event: MouseEvent) => setDrag((current) => current && { ...current, at: current.kind === 'column' ? event.clientX : event.clientY });
    const up = (event: MouseEvent) => {
      finishDrag(drag, drag.kind === 'column' ? event.clientX : event.clientY);
      setDrag(null);
    };
    document.addEventListener('mousemove', move);
    document.addEventListener('mouseup', up, { once: true });
    return () => {
      document.removeEventListener('mousemove', move);
      document.removeEventListener('mouseup', up);
    };
    // Bound to the drag's start; the moving end is read from the event.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [drag?.cell, drag?.kind, finishDrag]);

  if (!anchor || !root) return null;

  const appendRow = (table: HTMLTableElement) =>
    editor.update(() => {
      const node = $getNearestNodeFromDOMNode(table.rows[table.rows.length - 1]!.cells[0]!);
      if ($isTableCellNode(node)) {
        node.selectEnd();
        $insertTableRowAtSelection(true);
      }
    });
  const appendColumn = (table: HTMLTableElement) =>
    editor.update(() => {
      const firstRow = table.rows[0]!;
      const node = $getNearestNodeFromDOMNode(firstRow.cells[firstRow.cells.length - 1]!);
      if ($isTableCellNode(node)) {
        node.selectEnd();
        $insertTableColumnAtSelection(true);
        const lexicalTable = $findTableNode(node);
        const widths = lexicalTable?.getColWidths();
        if (lexicalTable && widths) lexicalTable.setColWidths([...widths, widths[widths.length - 1] ?? 400]);
      }
    });

  const caretBox = caretCell && anchor.contains(caretCell) && !drag ? boxIn(anchor, caretCell) : null;
  const resizeCell = drag?.cell ?? hovered?.cell;
  const resizeBox = resizeCell && anchor.contains(resizeCell) ? boxIn(anchor, resizeCell) : null;
  const tableBox = settled && anchor.contains(settled.table) ? boxIn(anchor, settled.table) : null;
  const dragGuide = drag && resizeBox && {
    ...(drag.kind === 'column'
      ? { left: resizeBox.left + resizeBox.width + (drag.at - drag.start) - 1, top: boxIn(anchor, drag.cell.closest('table')!).top, width: RESIZE_GUIDE_SIZE, height: boxIn(anchor, drag.cell.closest('table')!).height }
      : { top: resizeBox.top + resizeBox.height + (drag.at - drag.start) - 1, left: boxIn(anchor, drag.cell.closest('table')!).left, height: RESIZE_GUIDE_SIZE, width: boxIn(anchor, drag.cell.closest('table')!).width }),
  };
  const startDrag = (kind: Drag['kind']) => (event: React.MouseEvent) => {
    if (!resizeCell) return;
    event.preventDefault();
    const start = kind === 'column' ? event.clientX : event.clientY;
    setDrag({ kind, start, at: start, cell: resizeCell });
  };
  const keepShown = {
    'data-table-control': true,
    onMouseEnter: () => (overControls.current = true),
    onMouseLeave: () => (overControls.current = false),
  };

  return createPortal(
    <>
      {caretBox && (
        <div data-table-control className="lmf-absolute lmf-z-10" style={{ top: caretBox.top + 4, left: caretBox.left + caretBox.width - 24 }}>
          <CellActionMenu editor={editor} tableArea={() => (caretCell?.closest('table')?.parentElement as HTMLElement | null) ?? root} />
        </div>
      )}
      {resizeBox && (
        <>
          <div
            {...keepShown}
            data-testid="column-resizer"
            className="lmf-absolute lmf-z-10 lmf-cursor-col-resize"
            style={{ top: resizeBox.top, left: resizeBox.left + resizeBox.width - RESIZE_HANDLE_SIZE / 2, width: RESIZE_HANDLE_SIZE, height: resizeBox.height }}
            onMouseDown={startDrag('column')}
          />
          <div
            {...keepShown}
            data-testid="row-resizer"
            className="lmf-absolute lmf-z-10 lmf-cursor-row-resize"
            style={{ top: resizeBox.top + resizeBox.height - RESIZE_HANDLE_SIZE / 2, left: resizeBox.left, width: resizeBox.width, height: RESIZE_HANDLE_SIZE }}
            onMouseDown={startDrag('row')}
          />
        </>
      )}
      {dragGuide && <div data-testid="resize-guide" className="lmf-pointer-events-none lmf-absolute lmf-z-20 lmf-bg-primary" style={dragGuide} />}
      {tableBox && settled?.lastRow && (
        <button
          {...keepShown}
          type="button"
          aria-label="Add row"
          className="lmf-absolute lmf-z-10 lmf-flex lmf-items-center lmf-justify-center lmf-rounded lmf-bg-gray-100 hover:lmf-bg-gray-200"
          style={{ top: tableBox.top + tableBox.height, left: tableBox.left, width: tableBox.width, height: ADD_BUTTON_SIZE }}
          onMouseDown={(event) => event.preventDefault()}
          onClick={() => appendRow(settled.table)}
        >
          <Plus className="lmf-h-3 lmf-w-3" />
        </button>
      )}
      {tableBox && settled?.lastColumn && (
        <button
          {...keepShown}
          type="button"
          aria-label="Add column"
          className="lmf-absolute lmf-z-10 lmf-flex lmf-items-center lmf-justify-center lmf-rounded lmf-bg-gray-100 hover:lmf-bg-gray-200"
          style={{ top: tableBox.top, left: tableBox.left + tableBox.width, width: ADD_BUTTON_SIZE, height: tableBox.height }}
          onMouseDown={(event) => event.preventDefault()}
          onClick={() => appendColumn(settled.table)}
        >
          <Plus className="lmf-h-3 lmf-w-3" />
        </button>
      )}
    </>,
    anchor,
  );
}
