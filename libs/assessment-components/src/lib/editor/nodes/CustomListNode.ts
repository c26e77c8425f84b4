// The assessments' lists: the framework's list with seven types instead of three. The numbered style
// rides along as node state, so every copy the framework makes of a list keeps it; each list element
// carries its type's classes, which is how the type comes back when its HTML is read.
import { $createListItemNode, $isListItemNode, $isListNode, ListItemNode, ListNode, type ListType } from '@lexical/list';
import {
  $applyNodeReplacement,
  $getState,
  $setState,
  createState,
  type DOMConversionMap,
  type DOMConversionOutput,
  type DOMExportOutput,
  type EditorConfig,
  type LexicalEditor,
  type LexicalNode,
} from 'lexical';
import { LIST_TYPE_CLASSES, NESTED_LIST_ITEM_CLASS, TASK_LIST_CLASS } from '../../html';
import { frameworkListType, isOrderedListStyle, orderedStyleOfClasses, type ListStyle, type OrderedListStyle } from './listStyles';

const orderedStyleState = createState('orderedStyle', {
  parse: (value): OrderedListStyle => (isOrderedListStyle(value) ? value : 'decimal'),
});

/** A list's style: disc and check follow the framework's type, a numbered list its own state. */
export function $listStyleOf(list: ListNode): ListStyle {
  const type = list.getListType();
  if (type === 'bullet') return 'disc';
  if (type === 'check') return 'check';
  return $getState(list, orderedStyleState);
}

export function $setListStyle(list: ListNode, style: ListStyle): ListNode {
  const writable = list.getWritable();
  writable.setListType(frameworkListType(style));
  $setState(writable, orderedStyleState, isOrderedListStyle(style) ? style : 'decimal');
  return writable;
}

const CHECK_LIST_CLASS = LIST_TYPE_CLASSES.check.split(' ').pop()!;

function setListClasses(dom: HTMLElement, style: ListStyle): void {
  dom.className = LIST_TYPE_CLASSES[style];
}

/** A `ul` is a check list when marked as one by any program's convention, this editor's own included. */
function isCheckListElement(element: HTMLElement): boolean {
  if (element.classList.contains(CHECK_LIST_CLASS) || element.classList.contains(TASK_LIST_CLASS)) return true;
  if (element.getAttribute('__lexicallisttype') === 'check' || element.getAttribute('data-is-checklist') === '1') return true;
  return Array.from(element.children).some((child) => child.hasAttribute('aria-checked'));
}

function $wrapInItems(children: LexicalNode[]): LexicalNode[] {
  return children.map((child) => ($isListItemNode(child) ? child : $createListItemNode().append(child)));
}

function $convertList(element: HTMLElement): DOMConversionOutput {
  let style: ListStyle;
  if (element.nodeName === 'OL') style = element.classList.contains(CHECK_LIST_CLASS) ? 'check' : orderedStyleOfClasses(element.classList);
  else style = isCheckListElement(element) ? 'check' : 'disc';
  const start = element.nodeName === 'OL' ? Number.parseInt(element.getAttribute('start') ?? '1', 10) : 1;
  const list = $createCustomListNode(style, Number.isFinite(start) ? start : 1);
  return { node: list, after: $wrapInItems };
}

export class CustomListNode extends ListNode {
  override $config() {
    return this.config('custom-list', {
      extends: ListNode,
      // Two lists side by side are one only when their numbering is the same too, so a lettered list
      // next to a numbered one stays apart (in the editor and through a reload).
      mergeAdjacent: { by: ['listType', orderedStyleState] },
      importDOM: {
        ol: () => ({ conversion: $convertList, priority: 1 }),
        ul: () => ({ conversion: $convertList, priority: 1 }),
      } satisfies DOMConversionMap,
    });
  }

  override createDOM(config: EditorConfig, editor?: LexicalEditor): HTMLElement {
    const dom = super.createDOM(config, editor);
    setListClasses(dom, $listStyleOf(this));
    return dom;
  }

  override updateDOM(prevNode: this, dom: HTMLElement, config: EditorConfig): boolean {
    if (super.updateDOM(prevNode, dom, config)) return true;
    setListClasses(dom, $listStyleOf(this));
    return false;
  }

  override exportDOM(editor: LexicalEditor): DOMExportOutput {
    const output = super.exportDOM(editor);
    const element = output.element as HTMLElement | null;
    if (element) {
      setListClasses(element, $listStyleOf(this));
      element.removeAttribute('__lexicallisttype');
    }
    return output;
  }

  override createListItemNode(): ListItemNode {
    return $createCustomListItemNode();
  }
}

/** An item holding only a nested list: it is the indentation, not an entry of its own. */
export const $holdsNestedList = (item: ListItemNode): boolean => $isListNode(item.getFirstChild());

function $convertListItem(element: HTMLElement): DOMConversionOutput {
  const aria = element.getAttribute('aria-checked');
  const input = element.classList.contains('task-list-item') ? element.querySelector<HTMLInputElement>(':scope > input[type="checkbox"]') : null;
  const checked = aria === 'true' ? true : aria === 'false' ? false : input ? input.checked : undefined;
  const item = $createCustomListItemNode(checked);
  const value = Number.parseInt(element.getAttribute('value') ?? '', 10);
  if (Number.isFinite(value)) item.setValue(value);
  return { node: item };
}

export class CustomListItemNode extends ListItemNode {
  override $config() {
    return this.config('custom-listitem', {
      extends: ListItemNode,
      importDOM: { li: () => ({ conversion: $convertListItem, priority: 1 }) } satisfies DOMConversionMap,
    });
  }

  override exportDOM(editor: LexicalEditor): DOMExportOutput {
    // Built here rather than by the framework, which folds an item holding a nested list into the item
    // before it: the stored form keeps that item, marked, so the indentation reads back the same.
    const element = this.createDOM(editor._config);
    const format = this.getFormatType();
    if (format) element.style.textAlign = format;
    const direction = this.getDirection();
    if (direction) element.dir = direction;
    element.removeAttribute('tabindex');
    const parent = this.getParent();
    const numbered = $isListNode(parent) && parent.getTag() === 'ol' && !$isListItemNode(parent.getParent()) && !$holdsNestedList(this);
    if (numbered) element.setAttribute('value', String(this.getValue()));
    else element.removeAttribute('value');
    if ($holdsNestedList(this)) element.className = NESTED_LIST_ITEM_CLASS;
    return { element };
  }
}

export function $createCustomListNode(style: ListStyle = 'decimal', start = 1): CustomListNode {
  const list = $applyNodeReplacement(new CustomListNode(frameworkListType(style), start));
  if (isOrderedListStyle(style)) $setState(list, orderedStyleState, style);
  return list as CustomListNode;
}

export function $createCustomListItemNode(checked?: boolean): CustomListItemNode {
  return $applyNodeReplacement(new CustomListItemNode(undefined, checked)) as CustomListItemNode;
}

export const customListReplacements = [
  { replace: ListNode, with: (node: ListNode) => new CustomListNode(node.__listType, node.__start), withKlass: CustomListNode },
  { replace: ListItemNode, with: (node: ListItemNode) => new CustomListItemNode(node.__value, node.__checked), withKlass: CustomListItemNode },
];

export type { ListType };
