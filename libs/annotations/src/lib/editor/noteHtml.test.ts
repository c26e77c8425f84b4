import { describe, expect, it, vi } from 'vitest';
import { $insertList, $removeList } from '@lexical/list';
import { $createRangeSelection, $getRoot, $setSelection, createEditor, type LexicalEditor } from 'lexical';
import { changeReporter, cleanPastedHtml, exportEditorHtml, loadHtmlIntoEditor, LOAD_TAG } from './noteHtml';
import { richTextNodes } from './nodes';
import { NOTE_EDITOR_THEME } from './theme';
import { $noteToolbarState, linkTarget, shownColour, shownFontSize } from './toolbarState';
import { draggedColumnWidth, draggedRowHeight, insertLabel, resetWidths } from './cellMenuRules';

function editor(): LexicalEditor {
  return createEditor({ namespace: 'test', nodes: [...richTextNodes], theme: NOTE_EDITOR_THEME, onError: (error) => { throw error; } });
}

function loaded(html: string): LexicalEditor {
  const made = editor();
  loadHtmlIntoEditor(made, html);
  return made;
}

const topLevel = (made: LexicalEditor) => made.read(() => $getRoot().getChildren().map((node) => node.getType()));

describe('loading a note', () => {
  it.each([
    ['loose text between blocks gets a paragraph per run', 'loose <b>bold</b><p>block</p>tail', ['paragraph', 'paragraph', 'paragraph']],
    ['an empty note gets one empty paragraph', '', ['paragraph']],
    ['a note the sanitiser empties gets one too', '<script>x()</script>', ['paragraph']],
    ['lists, tables and rules stay blocks', '<ul><li>a</li></ul><table><tr><td>c</td></tr></table><hr>', ['list', 'table', 'horizontalrule']],
  ])('%s', (_, html, types) => {
    expect(topLevel(loaded(html))).toEqual(types);
  });

  it('keeps colours and sizes as inline styles and writes its own classes', () => {
    const html = exportEditorHtml(loaded('<p><span style="color: #ef4444; font-size: 24px; position: fixed">red</span> <strong>bold</strong></p>'));
    expect(html).toContain('style="color: #ef4444; font-size: 24px"');
    expect(html).toContain('class="lmf-mb-1"');
    expect(html).toContain('lmf-font-bold');
    expect(html).not.toContain('fixed');
  });

  it('drops what it has no node for, such as images', () => {
    expect(exportEditorHtml(loaded('<p>before<img src="https://a.example/a.png">after</p>'))).not.toContain('<img');
  });

  it('turns legacy emoticons into emoji first', () => {
    expect(exportEditorHtml(loaded('<p><span class="fr-emoticon">😀</span></p>'))).toContain('😀');
  });

  it('is neither undoable nor reported', () => {
    const made = editor();
    const tags: Set<string>[] = [];
    made.registerUpdateListener(({ tags: each }) => tags.push(new Set(each)));
    loadHtmlIntoEditor(made, '<p>x</p>');
    expect(tags.at(-1)?.has(LOAD_TAG)).toBe(true);
    expect(tags.at(-1)?.has('historic')).toBe(true);
  });
});

describe('reporting changes', () => {
  it('keeps the load to itself and reports only new HTML', () => {
    const report = vi.fn();
    const hear = changeReporter(report);
    hear('<p>a</p>', new Set([LOAD_TAG]));
    hear('<p>a</p>', new Set());
    expect(report).not.toHaveBeenCalled();
    hear('<p>ab</p>', new Set());
    hear('<p>ab</p>', new Set());
    hear('<p>a</p>', new Set([LOAD_TAG]));
    expect(report.mock.calls).toEqual([['<p>ab</p>'], ['<p>a</p>']]);
  });
});

describe('a paste', () => {
  it.each([
    ['loses fonts and sizes, keeps colour and bold', '<p><span style="font-family: Comic Sans; font-size: 30px; color: red">x</span><b>y</b></p>', '<p><span style="color: red">x</span><b>y</b></p>'],
    ['drops a style left empty', '<span style="font-size: 9px">x</span>', '<span>x</span>'],
    ['passes the sanitiser', '<a href="javascript:x()" onclick="y()">l</a><script>z()</script>', '<a>l</a>'],
    ['keeps links, sent outside', '<a href="https://example.com">l</a>', '<a href="https://example.com" target="_blank" rel="noopener noreferrer">l</a>'],
  ])('%s', (_, html, expected) => {
    expect(cleanPastedHtml(html)).toBe(expected);
  });
});

describe('list toggles', () => {
  it('switches a bulleted list to numbered and removes it when pressed again', () => {
    const made = loaded('<ul><li>item</li></ul>');
    const atItem = () => {
      const text = $getRoot().getAllTextNodes()[0]!;
      const selection = $createRangeSelection();
      selection.anchor.set(text.getKey(), 1, 'text');
      selection.focus.set(text.getKey(), 1, 'text');
      $setSelection(selection);
    };
    const press = (kind: 'bullet' | 'number') =>
      made.update(
        () => {
          atItem();
          if ($noteToolbarState().list === kind) $removeList();
          else $insertList(kind);
        },
        { discrete: true },
      );
    press('number');
    expect(exportEditorHtml(made)).toMatch(/^<ol class="lmf-ml-6 lmf-mb-1 lmf-list-\[decimal\]"/);
    press('number');
    expect(topLevel(made)).toEqual(['paragraph']);
  });
});

describe('toolbar and table rules', () => {
  it.each([
    ['https://example.com ', 'https://example.com'],
    ['mailto:a@b.example', 'mailto:a@b.example'],
    ['tel:+61', 'tel:+61'],
    ['javascript:alert(1)', undefined],
    ['data:text/html,x', undefined],
    ['example.com', undefined],
  ])('a link to %s', (text, target) => {
    expect(linkTarget(text)).toBe(target);
  });

  it('shows Default and 16 for values not in its lists', () => {
    expect(shownColour('#123456')).toBe('#000000');
    expect(shownColour('#EF4444')).toBe('#ef4444');
    expect(shownFontSize('24px')).toBe(24);
    expect(shownFontSize('25px')).toBe(16);
    expect(shownFontSize('')).toBe(16);
  });

  it('counts rows and columns in its insert entries and splits the width evenly', () => {
    expect(insertLabel('row', 3, 'below')).toBe('Insert 3 rows below');
    expect(insertLabel('column', 1, 'left')).toBe('Insert column left');
    expect(resetWidths(1000, 3)).toEqual([333, 333, 333]);
  });

  it.each([
    ['a column dragged wider', () => draggedColumnWidth(400, 50, 1), 450],
    ['a column dragged at zoom 2 moves half as far', () => draggedColumnWidth(400, 50, 2), 425],
    ['a column never under 92 px', () => draggedColumnWidth(400, -900, 1), 92],
    ['a row never under 33 px', () => draggedRowHeight(40, -30, 1), 33],
    ['a row dragged taller', () => draggedRowHeight(40, 20, 1), 60],
  ])('%s', (_, drag, size) => {
    expect(drag()).toBe(size);
  });
});
