// Over a table: bars that add a row or a column at the end, and drag zones on a cell's right and
// bottom edges that resize its column or row, with a guide line while dragging.
import { useLexicalComposerContext } from '@lexical/react/LexicalComposerContext';
import { $getTableNodeFromLexicalNodeOrThrow, $insertTableColumnAtNode, $insertTableRowAtNode, $isTableCellNode, $isTableRowNode, TableNode } from '@lexical/table';
import { $getNearestNodeFromDOMNode, $getNodeByKey } from 'lexical';
import { Plus } from 'lucide-react';
import * as React from 'react';
import { createPortal } from 'react-dom';
import { draggedColumnWidth, draggedRowHeight } from './cellMenuRules';

const ZONE = 16;
const BAR = 20;
const GAP = 5;

interface Hovered {
  cellKey: string;
  cell: DOMRect;
  table: DOMRect;
  lastRow: boolean;
  lastColumn: boolean;
}

interface Drag {
  kind: 'column' | 'row';
  cellKey: string;
  from: number;
  at: number;
}

export function TableHoverControls({ anchor }: { anchor: HTMLElement | null }) {
  const [editor] = useLexicalComposerContext();
  const [hovered, setHovered] = React.useState<Hovered | null>(null);
  const [drag, setDrag] = React.useState<Drag | null>(null);
  const [hasTable, setHasTable] = React.useState(false);

  React.useEffect(() => editor.registerMutationListener(TableNode, () => setHasTable(editor.read(() => editor.getRootElement()?.querySelector('table') !== null))), [editor]);
  // Any change of a table's size hides the controls until the pointer moves again.
  React.useEffect(() => editor.registerUpdateListener(({ dirtyElements }) => dirtyElements.size > 0 && !drag && setHovered(null)), [editor, drag]);

  React.useEffect(() => {
    if (!hasTable || !anchor) return;
    let rest: ReturnType<typeof setTimeout> | undefined;
    let lastRun = 0;
    let latest: MouseEvent | undefined;
    const look = () => {
      lastRun = Date.now();
      const target = latest?.target instanceof Element ? latest.target : null;
      if (target?.closest('[data-table-control]')) return;
      const cellElement = target?.closest('td, th');
      if (!cellElement || !editor.getRootElement()?.contains(cellElement)) {
        setHovered(null);
        return;
      }
      const found = editor.read(() => {
        const cell = $getNearestNodeFromDOMNode(cellElement);
        if (!$isTableCellNode(cell)) return null;
        const row = cell.getParent();
        if (!$isTableRowNode(row)) return null;
        const table = $getTableNodeFromLexicalNodeOrThrow(cell);
        return { cellKey: cell.getKey(), lastRow: row.getNextSibling() === null, lastColumn: cell.getNextSibling() === null, tableKey: table.getKey() };
      });
      const tableElement = found && editor.getElementByKey(found.tableKey);
      if (!found || !tableElement) return;
      setHovered({ cellKey: found.cellKey, cell: cellElement.getBoundingClientRect(), table: tableElement.getBoundingClientRect(), lastRow: found.lastRow, lastColumn: found.lastColumn });
    };
    const onMove = (event: MouseEvent) => {
      latest = event;
      clearTimeout(rest);
      if (Date.now() - lastRun >= 250) look();
      else rest = setTimeout(look, 50);
    };
    anchor.addEventListener('mousemove', onMove);
    return () => {
      clearTimeout(rest);
      anchor.removeEventListener('mousemove', onMove);
    };
  }, [editor, anchor, hasTable]);

  if (!anchor || !hovered) return null;
  const frame = anchor.getBoundingClientRect();
  const local = (rect: DOMRect) => ({ left: rect.left - frame.left + anchor.scrollLeft, top: rect.top - frame.top + anchor.scrollTop, width: rect.width, height: rect.height });
  const cell = local(hovered.cell);
  const table = local(hovered.table);

  const add = (kind: 'row' | 'column') =>
    editor.update(() => {
      const node = $getNodeByKey(hovered.cellKey);
      if (!$isTableCellNode(node)) return;
      if (kind === 'row') $insertTableRowAtNode(node, true);
      else $insertTableColumnAtNode(node, true, false);
    });

  const startDrag = (kind: 'column' | 'row') => (event: React.PointerEvent) => {
    event.preventDefault();
    const from = kind === 'column' ? event.clientX : event.clientY;
    const key = hovered.cellKey;
    const cellHeight = hovered.cell.height;
    const cellWidth = hovered.cell.width;
    setDrag({ kind, cellKey: key, from, at: from });
    const move = (next: PointerEvent) => setDrag((was) => was && { ...was, at: kind === 'column' ? next.clientX : next.clientY });
    const up = (next: PointerEvent) => {
      window.removeEventListener('pointermove', move);
      window.removeEventListener('pointerup', up);
      const delta = (kind === 'column' ? next.clientX : next.clientY) - from;
      setDrag(null);
      editor.update(() => {
        const node = $getNodeByKey(key);
        if (!$isTableCellNode(node)) return;
        const tableNode = $getTableNodeFromLexicalNodeOrThrow(node);
        if (kind === 'column') {
          const column = node.getIndexWithinParent();
          const widths = [...(tableNode.getColWidths() ?? Array.from({ length: tableNode.getColumnCount() }, () => cellWidth))];
          widths[column] = draggedColumnWidth(widths[column] ?? cellWidth, delta, 1);
          tableNode.setColWidths(widths);
        } else {
          const row = node.getParent();
          if (!$isTableRowNode(row)) return;
          row.setHeight(draggedRowHeight(row.getHeight() ?? cellHeight, delta, 1));
        }
      });
    };
    window.addEventListener('pointermove', move);
    window.addEventListener('pointerup', up);
  };

  const guide =
    drag &&
    (drag.kind === 'column'
      ? { left: drag.at - frame.left + anchor.scrollLeft - 1, top: table.top, width: 3, height: table.height }
      : { left: table.left, top: drag.at - frame.top + anchor.scrollTop - 1, width: table.width, height: 3 });

  return createPortal(
    <>
      <div
        data-table-control
        aria-hidden="true"
        className="lmf-absolute lmf-z-10 lmf-cursor-col-resize"
        style={{ left: cell.left + cell.width - ZONE / 2, top: cell.top, width: ZONE, height: cell.height }}
        onPointerDown={startDrag('column')}
        data-testid="column-resizer"
      />
      <div
        data-table-control
        aria-hidden="true"
        className="lmf-absolute lmf-z-10 lmf-cursor-row-resize"
        style={{ left: cell.left, top: cell.top + cell.height - ZONE / 2, width: cell.width, height: ZONE }}
        onPointerDown={startDrag('row')}
        data-testid="row-resizer"
      />
      {guide && <div className="lmf-pointer-events-none lmf-absolute lmf-z-20" style={{ ...guide, background: '#adf' }} data-testid="resize-guide" />}
      {hovered.lastRow && !drag && (
        <button
          type="button"
          data-table-control
          aria-label="Add row"
          className="lmf-absolute lmf-flex lmf-items-center lmf-justify-center lmf-rounded lmf-bg-muted hover:lmf-bg-accent"
          style={{ left: table.left, top: table.top + table.height + GAP, width: table.width, height: BAR }}
          onMouseDown={(event) => event.preventDefault()}
          onClick={() => add('row')}
        >
          <Plus className="lmf-h-3 lmf-w-3" aria-hidden="true" />
        </button>
      )}
      {hovered.lastColumn && !hovered.lastRow && !drag && (
        <button
          type="button"
          data-table-control
          aria-label="Add column"
          className="lmf-absolute lmf-flex lmf-items-center lmf-justify-center lmf-rounded lmf-bg-muted hover:lmf-bg-accent"
          style={{ left: table.left + table.width + GAP, top: table.top, width: BAR, height: table.height }}
          onMouseDown={(event) => event.preventDefault()}
          onClick={() => add('column')}
        >
          <Plus className="lmf-h-3 lmf-w-3" aria-hidden="true" />
        </button>
      )}
    </>,
    anchor,
  );
}
