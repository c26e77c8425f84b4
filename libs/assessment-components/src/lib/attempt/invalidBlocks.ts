// Taking the learner to what stops a submission: the invalid question highest on the page, found by its
// block's content id even inside shadow roots, scrolled to the middle and ringed in red for a while.
const RING_MS = 3000;
const RING = '0 0 0 3px rgb(239 68 68)';

/** Every element carrying a content id under the root, shadow roots included. */
export function contentBlocks(root: Document | ShadowRoot | Element = document): HTMLElement[] {
  const found: HTMLElement[] = [];
  const visit = (node: Document | ShadowRoot | Element) => {
    for (const element of Array.from(node.querySelectorAll<HTMLElement>('*'))) {
      if (element.dataset.contentId !== undefined) found.push(element);
      if (element.shadowRoot) visit(element.shadowRoot);
    }
  };
  visit(root);
  return found;
}

/** Scrolls to the highest block among the ids and rings it; false when none is on the page. */
export function showFirstInvalid(ids: ReadonlySet<string>, root: Document | ShadowRoot | Element = document): boolean {
  const blocks = contentBlocks(root).filter((block) => ids.has(block.dataset.contentId ?? ''));
  if (blocks.length === 0) return false;
  const highest = blocks.reduce((best, block) => (block.getBoundingClientRect().top < best.getBoundingClientRect().top ? block : best));
  highest.scrollIntoView({ behavior: 'smooth', block: 'center' });
  const before = highest.style.boxShadow;
  highest.style.boxShadow = RING;
  highest.dataset.invalidRing = 'true';
  setTimeout(() => {
    highest.style.boxShadow = before;
    delete highest.dataset.invalidRing;
  }, RING_MS);
  return true;
}
