// Demo data of the REST stand-in: one school, its staff and students, the sample books and two clouds.
// Ids are derived from names, so a re-seeded database keeps the same ids and links stay valid.
import { createHash } from 'node:crypto';
import type { SampleFiles } from '../content/library';
import type { TokenUser } from '../auth/tokens';
import { Collection, type WireRecord } from './collections';
import type { Db } from './database';

/** A stable 24-hex-digit id (the shape of the API's ObjectIds) for a name. */
export function demoId(name: string): string {
  return createHash('sha256').update(`lumenleaf-demo:${name}`).digest('hex').slice(0, 24);
}

const SEEDED_AT = Date.UTC(2024, 8, 1, 8, 0, 0);
const stamp = (offsetMinutes: number) => new Date(SEEDED_AT + offsetMinutes * 60_000).toISOString();

export const demoSchool = { id: demoId('school:riverbend'), name: 'Riverbend Secondary College' };

const studentModules = ['WebApp', 'HTML_LEX', 'TTS', 'Immersive', 'Drawing', 'Media'];
const staffModules = [...studentModules, 'Content', 'AddUserClouds', 'Cloud Statistics', 'Export Annotations'];

const people: ReadonlyArray<Omit<TokenUser, 'id' | 'institution' | 'permissions'>> = [
  { email: 'tessa.morgan@riverbend.example', firstName: 'Tessa', lastName: 'Morgan', role: 'Teacher' },
  { email: 'alex.rivera@riverbend.example', firstName: 'Alex', lastName: 'Rivera', role: 'SchoolAdmin' },
  { email: 'sam.lee@riverbend.example', firstName: 'Sam', lastName: 'Lee', role: 'Student' },
  { email: 'ava.patel@riverbend.example', firstName: 'Ava', lastName: 'Patel', role: 'Student' },
  { email: 'noah.kim@riverbend.example', firstName: 'Noah', lastName: 'Kim', role: 'Student' },
];

export interface DemoUser extends TokenUser, WireRecord {}

export function demoUsers(): DemoUser[] {
  return people.map((person) => ({
    ...person,
    id: demoId(`user:${person.email}`),
    institution: demoSchool.id,
    permissions: person.role === 'Student' ? studentModules : staffModules,
  }));
}

function bookRecord(files: SampleFiles, contentOrigin: string, index: number): WireRecord {
  const { sample, bookbytes, thumbnail } = files;
  const resource = (type: 'Bookbytes' | 'Thumbnail', file: typeof bookbytes) => ({
    type,
    mimeType: file.mimeType,
    version: 1,
    fileName: file.fileName,
    fileExt: file.fileExt,
    finalFileSize: file.size,
    srcChecksum: file.sha256,
    minor: 0,
    longId: demoId(`resource:${type}:${file.fileName}`),
  });
  return {
    id: demoId(`book:${sample.fileName}`),
    created: stamp(index),
    updated: stamp(index),
    deleted: false,
    title: sample.title,
    owner: null,
    intLoginData: null,
    isbn: null,
    description: `${sample.title}, a sample ${sample.kind === 'audio' ? 'recording' : 'book'} of the demo school.`,
    authorName: sample.author,
    authorURI: null,
    imageThumbnailURI: `${contentOrigin}${thumbnail.path}`,
    publisher: 'Lumenleaf samples',
    downloadURI: `${contentOrigin}${bookbytes.path}`,
    pdfURI: sample.kind === 'pdf' ? `${contentOrigin}${bookbytes.path}` : null,
    type: sample.kind === 'audio' ? 'Media' : 'EBook',
    fileSize: bookbytes.size,
    lqsData: { resources: [resource('Bookbytes', bookbytes), resource('Thumbnail', thumbnail)] },
    options: { disableComments: false, printable: sample.kind === 'pdf' },
  };
}

/** Empties the library tables and fills them with the demo school. */
export function seedDemoData(db: Db, library: readonly SampleFiles[], contentOrigin: string): void {
  const users = demoUsers();
  const byRole = (role: string) => users.filter((user) => user.role === role).map((user) => user.id);
  const bookId = (fileName: string) => demoId(`book:${fileName}`);

  db.transaction(() => {
    for (const table of ['clouds', 'books', 'users', 'institutions']) db.prepare(`DELETE FROM ${table}`).run();
    db.prepare('INSERT INTO institutions (id, record) VALUES (?, json(?))').run(demoSchool.id, JSON.stringify(demoSchool));

    const userRows = new Collection<DemoUser>(db, 'users');
    users.forEach((user, index) =>
      userRows.put({ ...user, created: stamp(index), updated: stamp(index), deleted: false, loginDateTime: stamp(index), pollingDateTime: stamp(index) }, SEEDED_AT),
    );

    const books = new Collection<WireRecord>(db, 'books');
    library.forEach((files, index) => books.put(bookRecord(files, contentOrigin, index), SEEDED_AT));

    const clouds = new Collection<WireRecord>(db, 'clouds');
    const cloud = (name: string, description: string, bookFiles: string[], index: number): WireRecord => ({
      id: demoId(`cloud:${name}`),
      created: stamp(index),
      updated: stamp(index),
      deleted: false,
      name,
      description,
      institution: demoSchool.id,
      institutions: [demoSchool.id],
      resellers: [],
      type: 'User',
      members: byRole('Student'),
      admins: [...byRole('Teacher'), ...byRole('SchoolAdmin')],
      books: bookFiles.map(bookId),
      resources: bookFiles.map((fileName) => ({ type: 'Book', id: bookId(fileName) })),
      addBookAdminOnly: true,
      persistent: false,
      customBookSortOrder: true,
      archivedFor: [],
      extConfig: {},
      subject: '',
      yearLevel: '',
      axcelerateId: '',
    });
    clouds.put(cloud('Year 9 English', 'Reading and writing for Year 9.', ['valley-stories', 'river-atlas'], 0), SEEDED_AT);
    clouds.put(cloud('Year 10 Science', 'Earth and environmental science.', ['weather-field-notes', 'morning-birdsong'], 1), SEEDED_AT);
  })();
}
