// Stored rich text on a page: sanitised by the stored-HTML rules, turned into React elements (never set
// as markup), with the editor's look for elements that bring none, inside a box nothing can paint out of.
import { cn } from '@lumenleaf/design-system';
import { domToReact, htmlToDOM } from 'html-react-parser';
import { useMemo, type CSSProperties } from 'react';
import { applyDefaultLooks, type ParsedNode } from './defaultLooks';
import { sanitizeStoredHtml } from './sanitizeStoredHtml';

export interface HtmlContentProps {
  html?: string | null;
  className?: string;
  /** Shown when `html` is empty. */
  fallbackText?: string;
  /** One line of text inside other text: a span, and the outer paragraph taken off. */
  inline?: boolean;
  stripTextSizeClasses?: boolean;
}

// Whatever the HTML does with margins or sizes, it stays inside this box and its own stacking context.
const BLOCK_BOX: CSSProperties = { contain: 'paint', isolation: 'isolate' };

/** Takes off the paragraph around text shown inline. */
export function unwrapInlineParagraph(html: string): string {
  let text = html.trim();
  if (text.startsWith('<p>') && text.endsWith('</p>')) text = text.slice(3, -4);
  return text.replace(/^<p(?:\s[^>]*)?>/, '').replace(/<\/p>$/, '');
}

function toReact(html: string) {
  if (!html) return null;
  const nodes = htmlToDOM(html, { lowerCaseAttributeNames: false });
  applyDefaultLooks(nodes as unknown as ParsedNode[]);
  return domToReact(nodes);
}

export function HtmlContent({ html, className, fallbackText = '', inline = false, stripTextSizeClasses = false }: HtmlContentProps) {
  const content = useMemo(() => {
    let source = html || fallbackText;
    if (inline) source = unwrapInlineParagraph(source);
    return toReact(sanitizeStoredHtml(source, { stripTextSizeClasses }));
  }, [html, fallbackText, inline, stripTextSizeClasses]);

  if (inline) return <span className={className}>{content}</span>;
  return (
    <div className={cn('lmf-relative lmf-overflow-x-auto', className)} style={BLOCK_BOX}>
      {content}
    </div>
  );
}
