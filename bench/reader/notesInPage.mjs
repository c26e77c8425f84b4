// Scripts the reader benchmarks run inside the page (Chromium's evaluate or the shell's inPage), each
// self-contained: many notes and comments put into the reader's store as a poll would bring them, a
// notes sheet opened to its list painted, and frame times while an element scrolls.

/**
 * Puts `notes` highlights over `pages` pages (a fifth of them classmates') and `comments` comments into
 * the store, or with `present` false their deletion, as a poll would bring either; answers the store's
 * count of notes.
 */
export function putNotesInPage({ notes, comments, pages, present = true }) {
  const store = window.__LMF_READER_STORE__;
  const { bookId } = store.getState().ReaderState.readerData;
  const words = ['river', 'heron', 'bridge', 'valley', 'delta', 'stones', 'flood', 'ridge', 'lake', 'season'];
  const hex = (n) => n.toString(16).padStart(24, '0');
  const made = [];
  for (let n = 0; n < notes; n++) {
    const page = 1 + (n % pages);
    const top = 40 + Math.floor(n / pages) * 5;
    made.push({
      id: hex(n + 1),
      book: bookId,
      author: n % 5 === 0 ? `classmate-${n % 7}` : 'bench-reader',
      type: 'Text',
      version: '2',
      color: '#ffd400',
      selectedText: `${words[n % 10]} ${words[(n * 7) % 10]} line ${n}`,
      text: n % 3 === 0 ? `Note ${n} about the ${words[(n * 3) % 10]}` : '',
      location: { pageNumber: page },
      data: { rects: [{ x: 40, y: top, left: 40, top, width: 220, height: 12 }] },
      created: new Date(Date.UTC(2024, 0, 1) + n * 1000).toISOString(),
      updated: new Date(Date.UTC(2024, 0, 1) + n * 1000).toISOString(),
      deleted: !present,
    });
  }
  const said = [];
  for (let n = 0; present && n < comments; n++) {
    said.push({
      id: hex(10_000_000 + n),
      subjectType: 'Annotation',
      subjectId: hex(1 + ((n * 13) % notes)),
      authorId: n % 2 ? 'bench-reader' : `classmate-${n % 7}`,
      text: `Comment ${n}: the ${words[(n * 11) % 10]} again`,
      created: new Date(Date.UTC(2024, 1, 1) + n * 1000).toISOString(),
      deleted: false,
    });
  }
  store.dispatch({ type: 'annotations/deltaAnnotations', payload: made });
  store.dispatch({ type: 'comment/setComments', payload: said });
  return store.getState().AnnotationsState.annotations.length;
}

/** Opens the notes sheet through the store: milliseconds from the dispatch to the frame after `sheet` shows a `row`, and the rows drawn. */
export function openNotesSheetInPage({ sheet, row }) {
  return new Promise((done) => {
    const store = window.__LMF_READER_STORE__;
    const start = performance.now();
    store.dispatch({ type: 'application/updateApplication', payload: { annotationsSidebarOpen: true } });
    const check = () => {
      const element = document.querySelector(sheet);
      const shown = element && element.getBoundingClientRect().width > 0 && element.querySelector(row);
      if (shown) return requestAnimationFrame(() => done({ took: performance.now() - start, rows: element.querySelectorAll(row).length }));
      if (performance.now() - start > 20_000) return done({ took: undefined });
      requestAnimationFrame(check);
    };
    check();
  });
}

/** Closes the notes sheet through the store. */
export function closeNotesSheetInPage() {
  window.__LMF_READER_STORE__.dispatch({ type: 'application/updateApplication', payload: { annotationsSidebarOpen: false } });
}

/** Frame times while `scroller` scrolls to `distance` pixels and back over `steps` frames. */
export function scrollFramesInPage({ scroller, distance, steps }) {
  return new Promise((done) => {
    const element = document.querySelector(scroller);
    const frames = [];
    let last = performance.now();
    let step = 0;
    const frame = (now) => {
      frames.push(now - last);
      last = now;
      step++;
      const along = step <= steps / 2 ? step / (steps / 2) : 2 - step / (steps / 2);
      element.scrollTop = along * distance;
      if (step < steps) requestAnimationFrame(frame);
      else done({ frames: frames.slice(1) });
    };
    requestAnimationFrame(frame);
  });
}
