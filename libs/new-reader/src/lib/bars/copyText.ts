// Copies a text to the system clipboard: through the clipboard interface, or where that is refused
// through a copy from a hidden text area. Never a prompt asking the user to copy it by hand.

export async function copyText(text: string): Promise<void> {
  try {
    if (navigator.clipboard?.writeText) {
      await navigator.clipboard.writeText(text);
      return;
    }
  } catch {
    // Refused (no permission, no focus): the copy command may still do it.
  }
  const focused = document.activeElement as HTMLElement | null;
  const area = document.createElement('textarea');
  area.value = text;
  area.setAttribute('readonly', '');
  area.setAttribute('aria-hidden', 'true');
  Object.assign(area.style, { position: 'fixed', top: '0', left: '-9999px', opacity: '0' });
  document.body.append(area);
  try {
    area.select();
    if (!document.execCommand('copy')) throw new Error('The copy was refused');
  } finally {
    area.remove();
    focused?.focus?.();
  }
}
