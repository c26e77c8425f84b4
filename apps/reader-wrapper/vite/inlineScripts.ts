// Keeps the built page free of inline script: the program's script policy runs only the page's own
// script files, so an inline script, an inline event handler or a javascript: address in an HTML file
// of the build would be refused at run time. The build fails on one instead, naming what it found.
import { parse, type DefaultTreeAdapterTypes } from 'parse5';
import type { Plugin } from 'vite';

type Node = DefaultTreeAdapterTypes.Node;

const URL_ATTRIBUTES = new Set(['href', 'src', 'action', 'formaction']);

// As a browser reads an address: tabs and line breaks dropped, leading controls and spaces trimmed.
function isScriptAddress(value: string): boolean {
  // eslint-disable-next-line no-control-regex
  return /^javascript:/i.test(value.replace(/[\t\n\r]/g, '').replace(/^[\u0000-\u0020]+/, ''));
}

/** What in `html` would run as inline script, one line each ("<script> without src", "onclick on <img>"). */
export function findInlineScripts(html: string): string[] {
  const found: string[] = [];
  const visit = (node: Node) => {
    if ('tagName' in node) {
      const { tagName, attrs } = node;
      if (tagName === 'script' && !attrs.some((attr) => attr.name === 'src')) found.push('<script> without src');
      for (const attr of attrs) {
        if (attr.name.startsWith('on')) found.push(`${attr.name} on <${tagName}>`);
        else if (URL_ATTRIBUTES.has(attr.name) && isScriptAddress(attr.value)) found.push(`javascript: address in ${attr.name} of <${tagName}>`);
      }
      if (tagName === 'template' && 'content' in node) visit(node.content);
    }
    if ('childNodes' in node) node.childNodes.forEach(visit);
  };
  visit(parse(html));
  return found;
}

/** Fails a build whose HTML files hold inline script, before it writes them. */
export function noInlineScripts(): Plugin {
  return {
    name: 'lumenleaf-no-inline-scripts',
    apply: 'build',
    // After Vite has made the HTML files and put the entry's script tags in.
    enforce: 'post',
    generateBundle(_options, bundle) {
      const problems = Object.values(bundle).flatMap((file) =>
        file.type === 'asset' && file.fileName.endsWith('.html')
          ? findInlineScripts(String(file.source)).map((problem) => `${file.fileName}: ${problem}`)
          : [],
      );
      if (problems.length > 0) {
        this.error(`The page's script policy runs only its own script files, but the build holds inline script:\n  ${problems.join('\n  ')}`);
      }
    },
  };
}
