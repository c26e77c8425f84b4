/** The element with this id under the body, created when missing: the root modals and toasts draw into. */
export function ensurePortalRoot(id: string): HTMLElement {
  let root = document.getElementById(id);
  if (!root) {
    root = document.createElement('div');
    root.id = id;
    document.body.appendChild(root);
  }
  return root;
}

/** Runs `callback` after `count` animation frames; the returned function cancels what is still pending. */
export function afterFrames(count: number, callback: () => void): () => void {
  let handle = 0;
  let cancelled = false;
  const step = (left: number) => {
    if (cancelled) return;
    if (left === 0) callback();
    else handle = requestAnimationFrame(() => step(left - 1));
  };
  step(count);
  return () => {
    cancelled = true;
    cancelAnimationFrame(handle);
  };
}
