// Inline styles as lists of declarations, so rich text can keep some properties and lose others while
// the declarations it keeps stay exactly as they were written.

export interface StyleDeclaration {
  /** Lower case, without a vendor prefix. */
  property: string;
  text: string;
}

/** The declarations of a style attribute, split where a `;` stands outside brackets and quotes. */
export function styleDeclarations(style: string): StyleDeclaration[] {
  const withoutComments = style.replace(/\/\*[\s\S]*?(?:\*\/|$)/g, '');
  const parts: string[] = [];
  let depth = 0;
  let quote: string | null = null;
  let current = '';
  for (let at = 0; at < withoutComments.length; at++) {
    const char = withoutComments[at]!;
    if (quote) {
      if (char === '\\') {
        current += char + (withoutComments[at + 1] ?? '');
        at++;
        continue;
      }
      if (char === quote) quote = null;
    } else if (char === '"' || char === "'") quote = char;
    else if (char === '(') depth++;
    else if (char === ')') depth = Math.max(0, depth - 1);
    else if (char === ';' && depth === 0) {
      parts.push(current);
      current = '';
      continue;
    }
    current += char;
  }
  parts.push(current);
  return parts.flatMap((part) => {
    const colon = part.indexOf(':');
    if (colon < 0) return [];
    const name = part.slice(0, colon).trim().toLowerCase();
    // An escaped property name (`p\osition`) is still the property it spells; no editor writes one.
    if (!name || name.includes('\\')) return [];
    return [{ property: name.replace(/^-(?:webkit|moz|ms|o)-/, ''), text: part.trim() }];
  });
}

export function joinDeclarations(declarations: readonly StyleDeclaration[]): string {
  return declarations.map((declaration) => declaration.text).join('; ');
}
