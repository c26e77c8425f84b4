// What the rich-text editors' text nodes share: reading HTML, a text takes the inline style of the
// element around it, so a colour or size written by another program survives being read in.
import { TextNode, type DOMConversion, type DOMConversionMap, type DOMConversionOutput, type LexicalNode } from 'lexical';
import { styleDeclarations } from '../html/styleDeclarations';

/** The inline properties a text takes from the element around it, in the order they are written. */
export const INHERITED_TEXT_PROPERTIES = ['background-color', 'color', 'font-family', 'font-weight', 'font-size', 'text-decoration'] as const;

const STYLED_TAGS = ['code', 'em', 'span', 'strong', 'sub', 'sup'] as const;

/**
 * "prop: value" for each inherited property the element declares, joined by "; ". Read from the
 * attribute as written, since the browser's own reading turns "#ef4444" into "rgb(239, 68, 68)".
 */
function inheritedTextStyle(element: HTMLElement): string {
  const declared = new Map(
    styleDeclarations(element.getAttribute('style') ?? '').map(({ property, text }) => [property, text.slice(text.indexOf(':') + 1).trim()] as const),
  );
  return INHERITED_TEXT_PROPERTIES.filter((property) => declared.get(property))
    .map((property) => `${property}: ${declared.get(property)}`)
    .join('; ');
}

/** The element the text itself sits in, inside any format wrappers. */
export function innermostElement(element: HTMLElement): HTMLElement {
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

/** A text node's `importDOM`: the framework's conversions of the inline tags, each passing on the element's style. */
export const styledTextImportDOM = (): DOMConversionMap => Object.fromEntries(STYLED_TAGS.map((tag) => [tag, withInheritedStyle(tag)])) as DOMConversionMap;
