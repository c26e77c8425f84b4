// The editor's text node: the framework's, plus the inline style HTML gives the text around it, so a
// colour or size written by another program (or by this editor) survives being read in.
import { TextNode, type DOMConversion, type DOMConversionMap, type DOMConversionOutput, type DOMExportOutput, type LexicalEditor, type LexicalNode } from 'lexical';
import { styleDeclarations } from '@lumenleaf/common';

/** The inline properties a text takes from the element around it, in the order they are written. */
export const INHERITED_TEXT_PROPERTIES = ['background-color', 'color', 'font-family', 'font-weight', 'font-size', 'text-decoration'] as const;

const STYLED_TAGS = ['code', 'em', 'span', 'strong', 'sub', 'sup'] as const;

/**
 * "prop: value" for each inherited property the element declares, joined by "; ". Read from the
 * attribute as written, since the browser's own reading turns "#ef4444" into "rgb(239, 68, 68)".
 */
export function inheritedTextStyle(element: HTMLElement): string {
  const declared = new Map(
    styleDeclarations(element.getAttribute('style') ?? '').map(({ property, text }) => [property, text.slice(text.indexOf(':') + 1).trim()] as const),
  );
  return INHERITED_TEXT_PROPERTIES.filter((property) => declared.get(property))
    .map((property) => `${property}: ${declared.get(property)}`)
    .join('; ');
}

/** The element the text itself sits in, inside any format wrappers. */
function innermostElement(element: HTMLElement): HTMLElement {
  let inner = element;
  while (inner.firstElementChild instanceof HTMLElement) inner = inner.firstElementChild;
  return inner;
}

const frameworkConversions = (): DOMConversionMap => (TextNode as unknown as { importDOM?: () => DOMConversionMap | null }).importDOM?.() ?? {};

function withInheritedStyle(tag: (typeof STYLED_TAGS)[number]): (node: HTMLElement) => DOMConversion | null {
  return (node) => {
    const original = frameworkConversions()[tag]?.(node);
    return {
      priority: 1,
      conversion: (element: HTMLElement): DOMConversionOutput | null => {
        const output = original?.conversion(element) ?? { node: null };
        const style = inheritedTextStyle(element);
        if (!style) return output;
        const forChild = output.forChild;
        return {
          ...output,
          forChild: (child: LexicalNode, parent) => {
            const converted = forChild ? forChild(child, parent) : child;
            if (converted instanceof TextNode) {
              // The inner element's own style was applied first and wins over the outer one's.
              const own = converted.getStyle();
              return converted.setStyle(own ? `${style}; ${own}` : style);
            }
            return converted;
          },
        };
      },
    };
  };
}

export class ExtendedTextNode extends TextNode {
  override $config() {
    return this.config('extended-text', {
      extends: TextNode,
      importDOM: Object.fromEntries(STYLED_TAGS.map((tag) => [tag, withInheritedStyle(tag)])) as DOMConversionMap,
    });
  }

  override exportDOM(editor: LexicalEditor): DOMExportOutput {
    const output = super.exportDOM(editor);
    const style = this.getStyle();
    if (style && output.element instanceof HTMLElement) {
      // Written as the style was set, so a colour stays "#ef4444" through a save.
      const textElement = innermostElement(output.element);
      const kept = styleDeclarations(textElement.getAttribute('style') ?? '').filter(({ property }) => !INHERITED_TEXT_PROPERTIES.includes(property as never));
      textElement.setAttribute('style', [...styleDeclarations(style), ...kept].map(({ text }) => text).join('; '));
    }
    return output;
  }

  override isSimpleText(): boolean {
    return this.__type === 'extended-text' && this.__mode === 0;
  }
}

export const extendedTextReplacement = {
  replace: TextNode,
  with: (node: TextNode) => new ExtendedTextNode(node.__text),
  withKlass: ExtendedTextNode,
};
