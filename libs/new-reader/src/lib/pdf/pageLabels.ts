import type { PageLabel, TOCItem } from '@lumenleaf/data';

interface LabelledDocument {
  numPages: number;
  getPageLabels(): Promise<string[] | null>;
}

/** The PDF's own page labels, or "1" to "n" when it has none. */
export async function makePageLabels(pdfDocument: LabelledDocument): Promise<PageLabel[]> {
  const own = await pdfDocument.getPageLabels();
  return Array.from({ length: pdfDocument.numPages }, (_, index) => ({
    value: String(index + 1),
    label: own?.[index] || String(index + 1),
  }));
}

export function makePageLabelsByLocation(labels: readonly PageLabel[]): Record<string, PageLabel> {
  return Object.fromEntries(labels.map((label) => [label.value, label]));
}

/** What the reader data holds once a book's page labels are known: the labels, by value, and their count. */
export function pageLabelsData(labels: PageLabel[]) {
  return { pageLabels: labels, pageLabelsByLocation: makePageLabelsByLocation(labels), loadingPageLabels: false, numPages: labels.length };
}

/** An entry of the engine's outline, as far as the contents use it. */
export interface OutlineNode {
  title: string;
  dest?: string | unknown[] | null;
  url?: string | null;
  newWindow?: boolean | null;
  items?: OutlineNode[];
}

export function outlineToTOC(nodes: readonly OutlineNode[] | null | undefined): TOCItem[] {
  return (nodes ?? []).map((node) => ({
    title: node.title,
    dest: node.dest ?? null,
    ...(node.url ? { url: node.url } : {}),
    newWindow: Boolean(node.newWindow),
    items: outlineToTOC(node.items),
  }));
}
