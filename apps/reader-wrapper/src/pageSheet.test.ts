// The design system's sheet as the page's build makes it (Tailwind over every library's sources, then the
// app's own PostCSS steps). A rule that joins two siblings (`a ~ b`, `a + b`) where one side matches any
// element makes the browsers restyle every later sibling's whole subtree each time an element is put in
// or taken out anywhere: a PDF page coming into the strip restyled the markers of every other page.
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import postcss, { type AcceptedPlugin } from 'postcss';
import tailwindcss from 'tailwindcss';
import { describe, expect, it } from 'vitest';

const appDir = join(dirname(fileURLToPath(import.meta.url)), '..');
const sheet = join(appDir, '../../libs/design-system/src/styles/globals.css');

/** The compounds of a selector and the combinators between them, outside brackets, parentheses and escapes. */
function parts(selector: string): string[] {
  const out: string[] = [];
  let current = '';
  let depth = 0;
  for (let i = 0; i < selector.length; i++) {
    const char = selector[i]!;
    if (char === '\\') {
      current += char + (selector[++i] ?? '');
      continue;
    }
    if (char === '(' || char === '[') depth++;
    if (char === ')' || char === ']') depth--;
    if (depth === 0 && /[\s>+~]/.test(char)) {
      if (current) out.push(current);
      current = '';
      if (char.trim()) out.push(char);
      continue;
    }
    current += char;
  }
  if (current) out.push(current);
  return out;
}

/** Whether a compound names a tag, a class or an id (`:is(h5,div)` names its tags; `:not(…)` and `[…]` name nothing). */
function keyed(compound: string): boolean {
  let rest = compound.replace(/\\./g, 'x');
  for (let before = ''; before !== rest; ) {
    before = rest;
    rest = rest.replace(/:not\([^()]*\)|\[[^[\]]*\]/g, '');
  }
  rest = rest.replace(/::?[\w-]+/g, '');
  return /[.#a-zA-Z]/.test(rest);
}

/** The sibling joins of a selector where a side matches any element. */
function unkeyedSiblings(selector: string): string[] {
  const list = parts(selector);
  return list.flatMap((part, index) => ((part === '~' || part === '+') && !(keyed(list[index - 1] ?? '*') && keyed(list[index + 1] ?? '*')) ? [selector] : []));
}

describe("the page's sheet", () => {
  // Names without the utilities' prefix, so this file brings no rule into the build it reads.
  it.each([
    ['.rows>:not([hidden])~:not([hidden])', true],
    ['legend+*', true],
    ['.stack>*+*', true],
    ['.peer:disabled~.peer-disabled\\:faded', false],
    ['.\\[\\&\\>svg\\~\\:is\\(h5\\,div\\)\\]\\:padded>svg~:is(h5,div)', false],
    ['.textLayer.selecting~.annotationLayer section', false],
  ])('tells %s apart', (selector, unkeyed) => {
    expect(unkeyedSiblings(selector).length > 0).toBe(unkeyed);
  });

  it('joins no siblings where a side matches any element', async () => {
    const { default: config } = (await import(join(appDir, 'tailwind.config.js'))) as { default: { content: string[] } };
    const { default: steps } = (await import(join(appDir, 'postcss.config.js'))) as { default: { plugins: AcceptedPlugin[] } };
    const content = config.content.map((glob) => (glob.startsWith('!') ? `!${join(appDir, glob.slice(1))}` : join(appDir, glob)));
    const own = steps.plugins.filter((plugin) => (plugin as { postcssPlugin?: string }).postcssPlugin !== 'tailwindcss');
    const built = await postcss([tailwindcss({ ...config, content }), ...own]).process(readFileSync(sheet, 'utf8'), { from: sheet });
    const found: string[] = [];
    built.root.walkRules((rule) => {
      for (const selector of rule.selectors) found.push(...unkeyedSiblings(selector));
    });
    expect(built.css).toContain('.lmf-flex');
    expect(found).toEqual([]);
  }, 120_000);
});
