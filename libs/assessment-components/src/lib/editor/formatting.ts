// The editor's formatting tables and the rules that read and change them: colours, sizes, links.

export const TEXT_COLOURS = [
  { name: 'Default', value: '#000000' },
  { name: 'Red', value: '#ef4444' },
  { name: 'Blue', value: '#3b82f6' },
  { name: 'Green', value: '#22c55e' },
  { name: 'Purple', value: '#a855f7' },
  { name: 'Orange', value: '#f97316' },
  { name: 'Gray', value: '#6b7280' },
] as const;

export const FONT_SIZES = [
  { name: 'Small', value: '14px' },
  { name: 'Normal', value: '16px' },
  { name: 'Large', value: '18px' },
  { name: 'Larger', value: '20px' },
  { name: 'Extra Large', value: '24px' },
] as const;

export const CELL_COLOURS = [
  { name: 'Default', value: null },
  { name: 'Red', value: '#fecaca' },
  { name: 'Blue', value: '#bfdbfe' },
  { name: 'Green', value: '#bbf7d0' },
  { name: 'Yellow', value: '#fde68a' },
  { name: 'Purple', value: '#ddd6fe' },
  { name: 'Orange', value: '#fed7aa' },
  { name: 'Gray', value: '#e5e7eb' },
  { name: 'Pink', value: '#fbcfe8' },
  { name: 'Indigo', value: '#c7d2fe' },
  { name: 'Teal', value: '#99f6e4' },
  { name: 'Cyan', value: '#a5f3fc' },
] as const;

/** The value of one property in an inline style, or undefined. */
export function styleValue(style: string, property: string): string | undefined {
  for (const declaration of style.split(';')) {
    const colon = declaration.indexOf(':');
    if (colon > 0 && declaration.slice(0, colon).trim().toLowerCase() === property) return declaration.slice(colon + 1).trim();
  }
  return undefined;
}

/** The colour's name for the first style that sets a known colour; Default otherwise. */
export function colourNameOf(styles: readonly string[]): string {
  for (const style of styles) {
    const value = styleValue(style, 'color')?.toLowerCase();
    const found = TEXT_COLOURS.find((colour) => colour.value === value);
    if (found) return found.name;
  }
  return 'Default';
}

/** The size's name for the first style that sets a known size; Normal otherwise. */
export function sizeNameOf(styles: readonly string[]): string {
  for (const style of styles) {
    const value = styleValue(style, 'font-size')?.toLowerCase();
    const found = FONT_SIZES.find((size) => size.value === value);
    if (found) return found.name;
  }
  return 'Normal';
}

// Only addresses that open a page or a mail or call program; a javascript: or data: link would run in
// the page of whoever reads the answer.
const LINK_SCHEMES = /^(?:https?:|mailto:|tel:)/i;

/** The address a typed link answer stands for, or undefined when it may not become a link. */
export function linkAddress(answer: string | null): string | undefined {
  const address = answer?.trim();
  if (!address) return undefined;
  return LINK_SCHEMES.test(address) ? address : undefined;
}

/** Text that becomes a link to itself as it is typed. */
export const AUTO_LINK_PATTERN =
  /((https?:\/\/(www\.)?)|(www\.))[-a-zA-Z0-9@:%._+~#=]{1,256}\.[a-zA-Z0-9()]{1,6}\b([-a-zA-Z0-9()@:%_+.~#?&//=]*)/;

/** Pasted HTML with every inline font family and size taken out, so pasted office text takes the editor's. */
export function withoutPastedFonts(html: string): string {
  const dom = new DOMParser().parseFromString(html, 'text/html');
  for (const element of dom.querySelectorAll<HTMLElement>('[style]')) {
    element.style.removeProperty('font-family');
    element.style.removeProperty('font-size');
    if (element.getAttribute('style')?.trim() === '') element.removeAttribute('style');
  }
  return dom.body.innerHTML;
}
