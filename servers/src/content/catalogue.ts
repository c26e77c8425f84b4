// The sample books and media of the content service. Every file is generated here from this list (no
// file of any real product is used); the seed script points the demo library at them.

export type SampleKind = 'pdf' | 'epub' | 'audio';

export interface Sample {
  /** File name without extension, as the content-resource records name it. */
  fileName: string;
  title: string;
  author: string;
  kind: SampleKind;
  /** Cover colours, top and bottom, as RGB. */
  cover: [[number, number, number], [number, number, number]];
  /** Chapters (PDF: one page of text each, EPUB: one section each); the audio's length in seconds. */
  size: number;
}

export const samples: readonly Sample[] = [
  { fileName: 'river-atlas', title: 'The River Atlas', author: 'Mira Okafor', kind: 'pdf', cover: [[0, 86, 164], [0, 50, 95]], size: 12 },
  { fileName: 'weather-field-notes', title: 'Field Notes on Weather', author: 'Jonas Berg', kind: 'pdf', cover: [[0, 169, 170], [18, 38, 63]], size: 6 },
  { fileName: 'valley-stories', title: 'Stories of the Valley', author: 'Ines Duarte', kind: 'epub', cover: [[235, 20, 76], [120, 10, 40]], size: 5 },
  { fileName: 'morning-birdsong', title: 'Morning Birdsong', author: 'Riverbend Media', kind: 'audio', cover: [[0, 208, 132], [0, 90, 60]], size: 3 },
];

export const extensionOf: Record<SampleKind, string> = { pdf: 'pdf', epub: 'epub', audio: 'wav' };
export const mimeTypeOf: Record<SampleKind, string> = {
  pdf: 'application/pdf',
  epub: 'application/epub+zip',
  audio: 'audio/wav',
};

/** Paths on the content service, as a content-resource record's type and name make them. */
export function bookbytesPath(sample: Sample): string {
  return `/lqs/bookbytes/${sample.fileName}.${extensionOf[sample.kind]}`;
}
export function thumbnailPath(sample: Sample): string {
  return `/lqs/thumbnail/${sample.fileName}.png`;
}
