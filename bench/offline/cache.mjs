#!/usr/bin/env node
// The offline copy of a large library through the real SQL bridge in the real shell (after `make build`):
// 5,000 books, 200 clouds, 900 people and 20,000 annotations.
//   - the save of one good library load, median of the runs;
//   - the offline library answer as the store asks for it when the server cannot answer: its three
//     loads side by side (people, clouds, books; the library never asks for notes), each answered from
//     the copy and read as JSON, as the store reads it; in turns with the sqlite3 CLI building the same
//     three JSON lists from the same file with '[' || group_concat(data, ',') || ']', and with the CLI
//     running the statement the program runs (json_valid included): the SQLite share of the answer;
//   - one book's notes and comments offline, as the reader asks on opening a book.
// The shell opens ports: run it inside a network namespace, as the tests run.
//   node bench/offline/cache.mjs [--runs 7] [--books 5000] [--clouds 200] [--users 900] [--annotations 20000] [--shell BINARY]
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { parseArgs } from 'node:util';
import { transportBundle } from '../../e2e/support/transportBundle.mjs';
import { SHELL, startShell } from '../../e2e/shell/harness.mjs';
import { inTurns, listMs, loadNote, median, ratio } from '../figures.mjs';

const { values } = parseArgs({
  options: {
    runs: { type: 'string', default: '7' },
    books: { type: 'string', default: '5000' },
    clouds: { type: 'string', default: '200' },
    users: { type: 'string', default: '900' },
    annotations: { type: 'string', default: '20000' },
    shell: { type: 'string', default: SHELL },
  },
});
const sizes = { books: Number(values.books), clouds: Number(values.clouds), users: Number(values.users), annotations: Number(values.annotations) };
const runs = Number(values.runs);
const USER = 'bench-user-7f3a';
const LISTS = ['users', 'clouds', 'books'];

const shell = await startShell({ binary: values.shell });
try {
  await shell.driver.manage().setTimeouts({ script: 600_000 });
  await shell.driver.executeScript(`${await transportBundle()};window.lmfTransport = lmfTransport;`);

  // The copy, written as one good library load writes it; then the times of its saves.
  const saved = await shell.inPage(
    async ({ sizes, runs, user }) => {
      const t = window.lmfTransport;
      const iso = (i) => new Date(Date.UTC(2025, 0, 1) + i * 60_000).toISOString();
      // Records the size of the product's: a book with its content-service record, a class cloud of
      // 30 pupils and 25 books, a person, a highlight with its place on the page and a short note.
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
        members: Array.from({ length: 30 }, (_, m) => `user-${(i * 7 + m) % sizes.users}`), admins: ['teacher-1'],
        books: Array.from({ length: 25 }, (_, b) => `book-${(i * 25 + b) % sizes.books}`), addBookAdminOnly: false, persistent: true,
        customBookSortOrder: false, archivedFor: [], extConfig: {}, subject: 'English', yearLevel: '8', axcelerateId: '',
      }));
      const users = Array.from({ length: sizes.users }, (_, i) => ({
        id: `user-${i}`, created: iso(i), updated: iso(i), deleted: false, firstName: `First${i}`, lastName: `Last${i}`,
        email: `pupil${i}@school.example`, role: i % 30 === 0 ? 'Teacher' : 'Student', institution: 'school-1',
      }));
      const annotations = Array.from({ length: sizes.annotations }, (_, i) => ({
        id: `note-${i}`, book: `book-${i % sizes.books}`, author: user, type: 'Text', color: '#ffeb3b', version: '2',
        text: i % 3 === 0 ? 'A short note the pupil wrote about this passage.' : '', selectedText: 'the highlighted words of the passage',
        location: { pageNumber: (i % 120) + 1, rects: [{ x: 0.12, y: 0.34, w: 0.5, h: 0.02 }, { x: 0.12, y: 0.36, w: 0.3, h: 0.02 }] },
        visibleInClouds: [], visibleToUsers: [], options: { status: null, type: null }, created: iso(i), updated: iso(i), deleted: false,
      }));
      const saves = [];
      for (let run = 0; run < runs; run++) {
        const start = performance.now();
        await Promise.all([
          t.saveCollection('books', books, user),
          t.saveCollection('clouds', clouds, user),
          t.saveCollection('users', users, user),
          t.saveCollection('annotations', annotations, user),
        ]);
        saves.push(performance.now() - start);
      }
      const megabytes = (list) => JSON.stringify(list).length / 1e6;
      return { saves, library: megabytes(books) + megabytes(clouds) + megabytes(users), notes: megabytes(annotations) };
    },
    { sizes, runs, user: USER },
  );
  if (!saved.ok) throw new Error(saved.error);

  const file = join(shell.home, 'data', 'com.lumenleaf.nativeapp', 'lumenleaf.sqlite');
  const table = (name) => `"${name}_${USER.replace(/-/g, '_')}"`;
  const cli = (statement) => {
    const start = process.hrtime.bigint();
    execFileSync('sqlite3', ['-readonly', file, LISTS.map((name) => statement(table(name))).join('; ')], { stdio: ['ignore', 'ignore', 'inherit'], maxBuffer: 1 << 30 });
    return Number(process.hrtime.bigint() - start) / 1e6;
  };
  // The statement the program runs for a list (libs/fetch-wrapper/src/offline/collections.ts).
  const programs = (name) =>
    `SELECT CASE WHEN json_valid(list) THEN list END FROM (SELECT '[' || coalesce(group_concat(data, ','), '') || ']' AS list FROM ${name})`;
  const plain = (name) => `SELECT '[' || group_concat(data, ',') || ']' FROM ${name}`;

  const answerInPage = () =>
    shell.inPage(async (user) => {
      const t = window.lmfTransport;
      const authorization = `Bearer x.${btoa(JSON.stringify({ sub: user }))}.y`;
      const body = (opts) => JSON.stringify({ upToVersion: '3', userOpts: { get: false }, bookOpts: { get: false }, cloudOpts: { get: false }, annotationOpts: { get: false }, ...opts });
      const load = async (opts) => {
        const response = await t.getAllNativeRequest('http://127.0.0.1:9/api/lmf/v14/get/all', { method: 'POST', body: body(opts), headers: { Authorization: authorization } });
        return (await response.json()).result;
      };
      const start = performance.now();
      const [people, clouds, books] = await Promise.all([load({ userOpts: { get: true } }), load({ cloudOpts: { get: true } }), load({ bookOpts: { get: true } })]);
      const library = performance.now() - start;
      if (!people.users.length || !clouds.clouds.length || !books.books.length) throw new Error('the offline answer is incomplete');
      const notesStart = performance.now();
      const notes = await load({ annotationOpts: { get: true }, commentOpts: { get: true }, filterBookIds: ['book-7'] });
      const bookNotes = performance.now() - notesStart;
      if (!notes.annotations.length) throw new Error("the book's notes are not there");
      return { library, bookNotes };
    }, USER);

  const figures = await inTurns(runs, {
    plainCli: () => cli(plain),
    programCli: () => cli(programs),
    program: async () => {
      const answer = await answerInPage();
      if (!answer.ok) throw new Error(answer.error);
      return answer.value;
    },
  });
  const ms = (xs) => `${median(xs).toFixed(0)} ms   [${listMs(xs)}]`;
  const library = figures.program.map((f) => f.library);
  console.log(
    `library: ${sizes.books} books, ${sizes.clouds} clouds, ${sizes.users} people (${saved.value.library.toFixed(1)} MB of JSON), ` +
      `${sizes.annotations} annotations (${saved.value.notes.toFixed(1)} MB); median of ${runs} rounds in turns; ${loadNote()}`,
  );
  console.log(`save of one good library load (four collections):        ${ms(saved.value.saves)}`);
  console.log(`sqlite3 CLI, the three lists with group_concat:           ${ms(figures.plainCli)}`);
  console.log(`sqlite3 CLI, the three lists by the program's statement:  ${ms(figures.programCli)}`);
  console.log(
    `offline library answer, three loads read as JSON:        ${ms(library)}; ${ratio(median(library), median(figures.plainCli))} the CLI's lists`,
  );
  console.log(`one book's notes and comments offline (filterBookIds):    ${ms(figures.program.map((f) => f.bookNotes))}`);
} finally {
  await shell.stop();
}
