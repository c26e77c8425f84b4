#!/usr/bin/env node
// The offline copy of a large library through the real SQL bridge in the real shell (after `make build`):
// a save of 5,000 books, 200 clouds and 20,000 annotations (the write of one good library load), and
// the load that answers the library from the copy when the server cannot.
//   node bench/offline/cache.mjs [--runs 5] [--books 5000] [--clouds 200] [--annotations 20000]
import { parseArgs } from 'node:util';
import { transportBundle } from '../../e2e/support/transportBundle.mjs';
import { startShell } from '../../e2e/shell/harness.mjs';
import { median } from '../figures.mjs';

const { values } = parseArgs({
  options: {
    runs: { type: 'string', default: '5' },
    books: { type: 'string', default: '5000' },
    clouds: { type: 'string', default: '200' },
    annotations: { type: 'string', default: '20000' },
  },
});
const sizes = { books: Number(values.books), clouds: Number(values.clouds), annotations: Number(values.annotations) };


const shell = await startShell();
try {
  await shell.driver.manage().setTimeouts({ script: 600_000 });
  await shell.driver.executeScript(`${await transportBundle()};window.lmfTransport = lmfTransport;`);
  const answer = await shell.inPage(
    async ({ sizes, runs }) => {
      const t = window.lmfTransport;
      const user = 'bench-user-7f3a';
      const iso = (i) => new Date(Date.UTC(2025, 0, 1) + i * 60_000).toISOString();
      // Records the size of the product's: a book with its content-service record, a class cloud of
      // 30 pupils and 25 books, a highlight with its place on the page and a short note.
      const books = Array.from({ length: sizes.books }, (_, i) => ({
        id: `book-${i}`, created: iso(i), updated: iso(i), deleted: false, title: `Book number ${i}: a title of ordinary length`,
        owner: null, intLoginData: null, isbn: `97800000${String(i).padStart(5, '0')}`, description: 'A description of the book '.repeat(3),
        authorName: 'An Author', authorURI: null, imageThumbnailURI: `https://lqs.lumenleaf.example/thumbs/${i}.jpg`, publisher: 'A Publisher',
        downloadURI: `https://content.lumenleaf.example/books/${i}.pdf`, pdfURI: null, type: 'EBook', fileSize: 1_000_000 + i,
        lqsData: { resources: [{ type: 'pdf', url: `https://lqs.lumenleaf.example/r/${i}.pdf`, version: 3 }] }, options: { printable: true, pageCount: 120 },
      }));
      const clouds = Array.from({ length: sizes.clouds }, (_, i) => ({
        id: `cloud-${i}`, created: iso(i), updated: iso(i), deleted: false, name: `Class ${i}`, description: 'Year 8 English',
        institution: 'school-1', institutions: ['school-1'], resellers: [], type: 'User',
        members: Array.from({ length: 30 }, (_, m) => `user-${(i * 7 + m) % 900}`), admins: ['teacher-1'],
        books: Array.from({ length: 25 }, (_, b) => `book-${(i * 25 + b) % sizes.books}`), addBookAdminOnly: false, persistent: true,
        customBookSortOrder: false, archivedFor: [], extConfig: {}, subject: 'English', yearLevel: '8', axcelerateId: '',
      }));
      const annotations = Array.from({ length: sizes.annotations }, (_, i) => ({
        id: `note-${i}`, book: `book-${i % sizes.books}`, author: user, type: 'Text', color: '#ffeb3b', version: '2',
        text: i % 3 === 0 ? 'A short note the pupil wrote about this passage.' : '', selectedText: 'the highlighted words of the passage',
        location: { pageNumber: (i % 120) + 1, rects: [{ x: 0.12, y: 0.34, w: 0.5, h: 0.02 }, { x: 0.12, y: 0.36, w: 0.3, h: 0.02 }] },
        visibleInClouds: [], visibleToUsers: [], options: { status: null, type: null }, created: iso(i), updated: iso(i), deleted: false,
      }));
      const request = { bookOpts: { get: true }, cloudOpts: { get: true }, annotationOpts: { get: true } };
      const bytes = JSON.stringify({ books, clouds, annotations }).length;

      const saves = [];
      const loads = [];
      const answers = [];
      const ready = [];
      const bookNotes = [];
      const sqlite = [];
      const carried = [];
      const tables = ['books', 'clouds', 'annotations'].map((name) => t.buildUserTableName(name, user));
      const { invoke } = window.__LMF_SHELL__;
      for (let run = 0; run < runs; run++) {
        let start = performance.now();
        await Promise.all([t.saveCollection('books', books, user), t.saveCollection('clouds', clouds, user), t.saveCollection('annotations', annotations, user)]);
        saves.push(performance.now() - start);

        start = performance.now();
        const copy = await t.reconstructResponse(request, user);
        loads.push(performance.now() - start);
        if (copy.result.annotations.length !== sizes.annotations || copy.result.books.length !== sizes.books) throw new Error('the copy is incomplete');

        // The whole offline answer as the store gets it: the library load with the API unreachable.
        start = performance.now();
        const response = await t.getAllNativeRequest('http://127.0.0.1:9/api/lmf/v14/get/all', {
          method: 'POST',
          body: JSON.stringify({ upToVersion: '3', ...request }),
          headers: { Authorization: `Bearer x.${btoa(JSON.stringify({ sub: user }))}.y` },
        });
        ready.push(performance.now() - start);
        await response.json();
        answers.push(performance.now() - start);

        // What the reader asks offline on opening a book: its notes and comments, out of all 20,000.
        start = performance.now();
        const notes = await t.getAllNativeRequest('http://127.0.0.1:9/api/lmf/v14/get/all', {
          method: 'POST',
          body: JSON.stringify({ upToVersion: '3', annotationOpts: { get: true }, commentOpts: { get: true }, filterBookIds: ['book-7'] }),
          headers: { Authorization: `Bearer x.${btoa(JSON.stringify({ sub: user }))}.y` },
        });
        if ((await notes.json()).result.annotations.length !== Math.ceil((sizes.annotations - 7) / sizes.books)) throw new Error('the book\'s notes are not all there');
        bookNotes.push(performance.now() - start);

        // What of the load is SQLite's (putting each list together) and what the bridge's (carrying it).
        const db = 'sqlite:lumenleaf.sqlite';
        start = performance.now();
        for (const table of tables) await invoke('plugin:sql|select', { db, query: `SELECT length(group_concat(data, ',')) AS n FROM "${table}"` });
        sqlite.push(performance.now() - start);
        start = performance.now();
        for (const table of tables) await invoke('plugin:sql|select', { db, query: `SELECT group_concat(data, ',') AS list FROM "${table}"` });
        carried.push(performance.now() - start);
      }
      return { saves, loads, ready, answers, bookNotes, sqlite, carried, bytes };
    },
    { sizes, runs: Number(values.runs) },
  );
  if (!answer.ok) throw new Error(answer.error);
  const { saves, loads, ready, answers, bookNotes, sqlite, carried, bytes } = answer.value;
  const ms = (x) => `${x.toFixed(0)} ms`;
  console.log(`library: ${sizes.books} books, ${sizes.clouds} clouds, ${sizes.annotations} annotations (${(bytes / 1e6).toFixed(1)} MB of JSON); ${values.runs} runs, median`);
  console.log(`save (one statement per collection, through the SQL bridge): ${ms(median(saves))}   [${saves.map(ms).join(', ')}]`);
  console.log(`load of the copy (reconstructResponse):                      ${ms(median(loads))}   [${loads.map(ms).join(', ')}]`);
  console.log(`offline library answer ready (getAllNativeRequest):         ${ms(median(ready))}   [${ready.map(ms).join(', ')}]`);
  console.log(`  and read as JSON, as the store reads it:                    ${ms(median(answers))}   [${answers.map(ms).join(', ')}]`);
  console.log(`one book's notes offline, as the reader asks (filterBookIds):    ${ms(median(bookNotes))}   [${bookNotes.map(ms).join(', ')}]`);
  console.log(`  of a read: SQLite putting the lists together ${ms(median(sqlite))}; the same lists through the bridge ${ms(median(carried))}`);
} finally {
  await shell.stop();
}
