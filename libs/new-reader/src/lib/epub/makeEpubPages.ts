// Makes a book's EPUB pages on its first opening. The engine's own generation waits 100 ms and an
// animation frame after every section, which is most of its time (seconds for a book of many
// sections, and for ever in a window that draws no frames); this reads the sections one after another
// with the engine's own section loading and page cutting, so the page starts are the very same, and
// only lets the page's other work run between sections.
import type Book from 'epubjs/types/book';

/** What the page cutting needs of the engine's open book. */
interface PagedBook {
  spine: { each(visit: (section: PagedSection) => void): void };
  load(path: string): Promise<unknown>;
  locations: {
    parse(contents: Element, cfiBase: string, chars: number): string[];
    break: number;
    total: number;
    _locations: string[];
  };
}

interface PagedSection {
  linear: boolean;
  cfiBase: string;
  load(request: (path: string) => Promise<unknown>): Promise<Element>;
  unload(): void;
}

/** Lets the page's other work run; a message is not held back in a window in the background, as a timer is. */
const breather = () =>
  new Promise<void>((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      channel.port1.close();
      resolve();
    };
    channel.port2.postMessage(null);
  });

/**
 * The page starts of the book's reading order, `chars` characters to a page, set as the engine's
 * locations. Rejects with the first section that cannot be read; `cancelled` stops it between sections.
 */
export async function makeEpubPages(engineBook: Book, chars: number, cancelled: () => boolean = () => false): Promise<string[]> {
  const book = engineBook as unknown as PagedBook;
  const sections: PagedSection[] = [];
  book.spine.each((section) => {
    if (section.linear) sections.push(section);
  });
  const starts: string[] = [];
  const request = (path: string) => book.load(path);
  for (const section of sections) {
    if (cancelled()) return starts;
    const contents = await section.load(request);
    starts.push(...book.locations.parse(contents, section.cfiBase, chars));
    section.unload();
    await breather();
  }
  book.locations.break = chars;
  book.locations._locations = starts;
  book.locations.total = starts.length - 1;
  return starts;
}
