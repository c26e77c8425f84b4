// The lines of a text-based thumbnail: words wrapped at blanks to the width, a word wider than the width
// cut into pieces that fit.

export const THUMBNAIL_WIDTH = 176;
export const THUMBNAIL_HEIGHT = 234;
export const THUMBNAIL_FONT = '30px Lato';
export const THUMBNAIL_COLOUR = '#0056A4';
export const THUMBNAIL_LINE_HEIGHT = 30;
/** The lines keep this much room at the sides together. */
export const THUMBNAIL_MARGIN = 20;

export function thumbnailLines(text: string, measure: (text: string) => number, width = THUMBNAIL_WIDTH - THUMBNAIL_MARGIN): string[] {
  const pieces: string[] = [];
  for (const word of text.split(' ').filter(Boolean)) {
    let rest = word;
    while (measure(rest) > width && rest.length > 1) {
      let cut = rest.length - 1;
      while (cut > 1 && measure(rest.slice(0, cut)) > width) cut--;
      pieces.push(rest.slice(0, cut));
      rest = rest.slice(cut);
    }
    pieces.push(rest);
  }
  const lines: string[] = [];
  for (const piece of pieces) {
    const last = lines[lines.length - 1];
    if (last !== undefined && measure(`${last} ${piece}`) <= width) lines[lines.length - 1] = `${last} ${piece}`;
    else lines.push(piece);
  }
  return lines;
}
