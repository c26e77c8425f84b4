// The print sheet and how a page image sits on it: A4, each page scaled to fit one sheet whole, with its
// proportions.

export const PRINT_RESOLUTION = 150;
/** Canvas pixels per PDF point at the print resolution. */
export const PRINT_UNITS = PRINT_RESOLUTION / 72;
export const SHEET_WIDTH_PT = 595;
export const SHEET_HEIGHT_PT = 842;
/**
 * The box each page image sits in, a little inside the sheet and a little squatter than it: WebKit lays
 * a printed document out at its own width and scales the sheet's height by the same factor, so a box
 * of the sheet's proportions can round onto a second sheet (and leave a blank one after it).
 */
export const PAGE_BOX_WIDTH_PT = SHEET_WIDTH_PT - 1;
export const PAGE_BOX_HEIGHT_PT = SHEET_HEIGHT_PT - 4;

/** The canvas size of a page of the given size in points. */
export function canvasSize(widthPt: number, heightPt: number): { width: number; height: number } {
  return { width: Math.floor(widthPt * PRINT_UNITS), height: Math.floor(heightPt * PRINT_UNITS) };
}

/** The image's size on the sheet, in points: as large as fits its box whole. */
export function imageSizeOnSheet(widthPt: number, heightPt: number): { width: number; height: number } {
  const fit = Math.min(PAGE_BOX_WIDTH_PT / widthPt, PAGE_BOX_HEIGHT_PT / heightPt);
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
.lmf-print-page { display: flex; align-items: center; justify-content: center; width: ${PAGE_BOX_WIDTH_PT}pt; height: ${PAGE_BOX_HEIGHT_PT}pt; overflow: hidden; break-inside: avoid; page-break-inside: avoid; }
.lmf-print-page:not(:last-child) { break-after: page; page-break-after: always; }
.lmf-print-page img { display: block; }
`;
