// Book content runs no script. Every section is disarmed before it renders: its scripts and inline
// handlers go, and so does a refresh that would load another address (and its scripts) into the frame;
// a policy that forbids scripts, plugins and nested frames comes first in its head. The section is
// read as XML but written into its frame as HTML, where comments, CDATA sections and processing
// instructions end at other places, so that text to the one can be markup to the other: comments and
// processing instructions go, and CDATA sections become the text they hold. Inside a style sheet, where
// HTML reads everything up to its end tag as text, they stay unless they hold a "<".
// The frame itself must still allow scripts: WebKit delivers no DOM events to listeners the reader
// attaches inside a sandboxed frame whose scripts are off, and taps, swipes, keys and selection
// depend on them.

export const SECTION_POLICY = "script-src 'none'; object-src 'none'; frame-src 'none'";
export const FRAME_SANDBOX = 'allow-same-origin allow-scripts';

const XHTML = 'http://www.w3.org/1999/xhtml';

const CDATA_SECTION = 4;
const PROCESSING_INSTRUCTION = 7;
const COMMENT = 8;

function flattenRawNodes(doc: Document): void {
  const raw: Node[] = [];
  const walker = doc.createTreeWalker(doc, 0xffffffff);
  for (let node: Node | null = walker.nextNode(); node; node = walker.nextNode()) {
    if (node.nodeType !== CDATA_SECTION && node.nodeType !== PROCESSING_INSTRUCTION && node.nodeType !== COMMENT) continue;
    const inStyleSheet = (node.parentNode as Element | null)?.localName === 'style' && node.nodeType !== PROCESSING_INSTRUCTION;
    if (!inStyleSheet || (node.nodeValue ?? '').includes('<')) raw.push(node);
  }
  for (const node of raw) {
    if (node.nodeType === CDATA_SECTION) node.parentNode?.replaceChild(doc.createTextNode(node.nodeValue ?? ''), node);
    else node.parentNode?.removeChild(node);
  }
}

export function disarmSection(doc: Document): void {
  flattenRawNodes(doc);
  for (const script of Array.from(doc.getElementsByTagNameNS('*', 'script'))) script.remove();
  for (const meta of Array.from(doc.getElementsByTagNameNS('*', 'meta'))) {
    if (meta.getAttribute('http-equiv')?.trim().toLowerCase() === 'refresh') meta.remove();
  }
  for (const element of Array.from(doc.getElementsByTagNameNS('*', '*'))) {
    for (const attribute of Array.from(element.attributes)) {
      if (attribute.localName.toLowerCase().startsWith('on')) element.removeAttributeNode(attribute);
    }
  }
  const root = doc.documentElement;
  if (!root) return;
  const namespace = root.namespaceURI ?? XHTML;
  let head = Array.from(root.children).find((child) => child.localName === 'head');
  if (!head) {
    head = doc.createElementNS(namespace, 'head');
    root.insertBefore(head, root.firstChild);
  }
  const policy = doc.createElementNS(namespace, 'meta');
  policy.setAttribute('http-equiv', 'Content-Security-Policy');
  policy.setAttribute('content', SECTION_POLICY);
  head.insertBefore(policy, head.firstChild);
}
