export type TileType = 'PDF' | 'EPUB' | 'IMAGE' | 'WEB' | 'DOCX' | 'PPTX' | 'XLSX' | 'AUDIO' | 'VIDEO';

export const tileTypeDisplayMap: Record<TileType, string> = {
  EPUB: 'ePub',
  PDF: 'PDF',
  IMAGE: 'Image',
  DOCX: 'Word Document',
  WEB: 'Website',
  PPTX: 'PowerPoint',
  XLSX: 'Spreadsheet',
  AUDIO: 'Audio',
  VIDEO: 'Video',
};

// First match wins; the extension must end the whole address, so one followed by a query is a web page.
const rules: ReadonlyArray<readonly [RegExp, TileType]> = [
  [/\.epub$/i, 'EPUB'],
  [/\.pdf$/i, 'PDF'],
  [/\.(gif|jpe?g|png|tiff|svg)$/i, 'IMAGE'],
  [/\.docx$/i, 'DOCX'],
  [/\.pptx$/i, 'PPTX'],
  [/\.xlsx$/i, 'XLSX'],
  [/\.(wav|mp3|m4a)$/i, 'AUDIO'],
  [/\.(mp4|webm)$/i, 'VIDEO'],
];

export function getTileType(address: string): TileType {
  return rules.find(([pattern]) => pattern.test(address))?.[1] ?? 'WEB';
}
