// Emoticons of the earlier editor were spans with a picture as background; the rich note editor has no
// node for them, so they become the emoji they showed before a note is loaded into it.

const CODE_POINTS_IN_NAME = /\/((?:[0-9a-f]{4,6})(?:-[0-9a-f]{4,6})*)\.(?:svg|png)/i;

/** The emoji whose code points a picture's address names ("…/1f600.svg"), or nothing. */
export function emojiFromImageUrl(value: string | null | undefined): string | undefined {
  const match = CODE_POINTS_IN_NAME.exec(value ?? '');
  if (!match) return undefined;
  const points = match[1]!.split('-').map((group) => Number.parseInt(group, 16));
  if (points.some((point) => point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff))) return undefined;
  return String.fromCodePoint(...points);
}

export function convertLegacyEmoticons(html: string): string {
  if (!html || !html.includes('fr-emoticon')) return html;
  const document = new DOMParser().parseFromString(html, 'text/html');
  for (const span of Array.from(document.body.querySelectorAll('span.fr-emoticon'))) {
    const text = (span.textContent ?? '').replace(/[\s\u00a0]/g, '');
    const emoji = text || emojiFromImageUrl(span.getAttribute('style')) || '';
    span.replaceWith(document.createTextNode(emoji));
  }
  return document.body.innerHTML;
}
