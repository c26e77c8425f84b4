// The print sheet and how a page image sits on it: A4, each page scaled to fit one sheet whole, with its
// proportions.

export const PRINT_RESOLUTION = 150;
/** Canvas pixels per PDF point at the print resolution. */
export const PRINT_UNITS = PRINT_RESOLUTION / 72;
export const SHEET_WIDTH_PT = 595;
export const SHEET_HEIGHT_PT = 842;

/** The canvas size of a page of the given size in points. */
export function canvasSize(widthPt: number, heightPt: number): { width: number; height: number } {
  return { width: Math.floor(widthPt * PRINT_UNITS), height: Math.floor(heightPt * PRINT_UNITS) };
}

/**
 * The image's size on the sheet, in points: as large as fits the sheet whole. A hair under the sheet's
 * size, so that rounding never pushes an image onto a second sheet.
 */
export function imageSizeOnSheet(widthPt: number, heightPt: number): { width: number; height: number } {
  const fit = Math.min((SHEET_WIDTH_PT - 1) / widthPt, (SHEET_HEIGHT_PT - 1) / heightPt);
  return { width: Math.floor(widthPt * fit * 100) / 100, height: Math.floor(heightPt * fit * 100) / 100 };
}

/** The print-only styles of the frame's own document. */
export const PRINT_STYLES = `
.lmf-print-container { display: none; }
@media print {
  .lmf-print-container { display: block; }
  body { margin: 0; }
}
@page { size: ${SHEET_WIDTH_PT}pt ${SHEET_HEIGHT_PT}pt; margin: 0; }
.lmf-print-page { display: flex; align-items: center; justify-content: center; width: ${SHEET_WIDTH_PT - 1}pt; height: ${SHEET_HEIGHT_PT - 1}pt; overflow: hidden; break-inside: avoid; page-break-inside: avoid; }
.lmf-print-page:not(:last-child) { break-after: page; page-break-after: always; }
.lmf-print-page img { display: block; }
`;
