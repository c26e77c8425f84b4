// Demo data of the REST stand-in: one school, its staff and students, the sample books and two clouds.
// Ids are derived from names, so a re-seeded database keeps the same ids and links stay valid.
import { createHash } from 'node:crypto';
import type { SampleFiles } from '../content/library';
import type { TokenUser } from '../auth/tokens';
import { Collection, type WireRecord } from './collections';
import type { Db } from './database';
import { withMarks } from '../api/attemptRules';
import { noteChanged } from '../api/noteNotifications';
import { NotificationStore } from './notifications';
import { assessmentRecord, question, seedDemoAssessments, type DemoAssessmentFiles } from './seedAssessments';

/** A stable 24-hex-digit id (the shape of the API's ObjectIds) for a name. */
export function demoId(name: string): string {
  return createHash('sha256').update(`lumenleaf-demo:${name}`).digest('hex').slice(0, 24);
}

const SEEDED_AT = Date.UTC(2024, 8, 1, 8, 0, 0);
const stamp = (offsetMinutes: number) => new Date(SEEDED_AT + offsetMinutes * 60_000).toISOString();

/** Every table the demo data fills, children before the tables they refer to. */
const RESET_TABLES = [
  'notifications',
  'attempts',
  'attempt_files',
  'assessments',
  'assessment_groups',
  'annotations',
  'comments',
  'bookmarks',
  'tags',
  'app_states',
  'read_statistics',
  'user_activities',
  'uploads',
  'clouds',
  'books',
  'users',
  'institutions',
];

export const demoSchool = { id: demoId('school:riverbend'), name: 'Riverbend Secondary College' };

const studentModules = ['WebApp', 'HTML_LEX', 'TTS', 'Immersive', 'Drawing', 'Media'];
const staffModules = [...studentModules, 'Content', 'AddUserClouds', 'Cloud Statistics', 'Export Annotations'];

const people: ReadonlyArray<Omit<TokenUser, 'id' | 'institution' | 'permissions'>> = [
  { email: 'tessa.morgan@riverbend.example', firstName: 'Tessa', lastName: 'Morgan', role: 'Teacher' },
  { email: 'alex.rivera@riverbend.example', firstName: 'Alex', lastName: 'Rivera', role: 'SchoolAdmin' },
  { email: 'sam.lee@riverbend.example', firstName: 'Sam', lastName: 'Lee', role: 'Student' },
  { email: 'ava.patel@riverbend.example', firstName: 'Ava', lastName: 'Patel', role: 'Student' },
  { email: 'noah.kim@riverbend.example', firstName: 'Noah', lastName: 'Kim', role: 'Student' },
  // The school's administrator of the product, in no cloud: edits and removes any note.
  { email: 'jordan.hale@riverbend.example', firstName: 'Jordan', lastName: 'Hale', role: 'Admin' },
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

/** Empties the library tables and the files of attempts, and fills them with the demo school. */
export function seedDemoData(db: Db, library: readonly SampleFiles[], contentOrigin: string, assessmentFiles: DemoAssessmentFiles): void {
  const users = demoUsers();
  const byRole = (role: string) => users.filter((user) => user.role === role).map((user) => user.id);
  const bookId = (fileName: string) => demoId(`book:${fileName}`);

  db.transaction(() => {
    for (const table of RESET_TABLES) db.prepare(`DELETE FROM ${table}`).run();
    assessmentFiles.store.clearFolder();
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
      // Admins are members too, as every write of the API keeps them.
      members: [...byRole('Teacher'), ...byRole('SchoolAdmin'), ...byRole('Student')],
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
    const english = cloud('Year 9 English', 'Reading and writing for Year 9.', ['valley-stories', 'river-atlas'], 0);
    const person = (email: string) => users.find((user) => user.email === email)!.id;
    const assessments = seedDemoAssessments(
      db,
      assessmentFiles,
      { teacher: byRole('Teacher')[0]!, sam: person('sam.lee@riverbend.example'), ava: person('ava.patel@riverbend.example') },
      demoId,
      SEEDED_AT,
    );
    clouds.put({ ...english, resources: [...(english.resources as unknown[]), ...assessments] }, SEEDED_AT);
    clouds.put(cloud('Year 10 Science', 'Earth and environmental science.', ['weather-field-notes', 'morning-birdsong'], 1), SEEDED_AT);

    seedDemoNotes(db, {
      teacher: byRole('Teacher')[0]!,
      student: users.find((user) => user.email === 'sam.lee@riverbend.example')!.id,
      cloudId: demoId('cloud:Year 9 English'),
      bookId: bookId('valley-stories'),
    });
  })();
}

/** A teacher's note shared with the cloud, a student's note waiting for review, a comment, a bookmark and a tag. */
function seedDemoNotes(db: Db, who: { teacher: string; student: string; cloudId: string; bookId: string }): void {
  const note = (name: string, author: string, text: string, page: number, moderation: unknown, index: number): WireRecord => ({
    id: demoId(`annotation:${name}`),
    created: stamp(10 + index),
    updated: stamp(10 + index),
    deleted: false,
    author,
    book: who.bookId,
    color: '#FFF100',
    selectedText: 'the valley',
    text,
    textFormat: 'PLAIN',
    type: 'Text',
    version: '2',
    location: { pageNumber: page },
    options: { status: null, type: null },
    visibleInClouds: [who.cloudId],
    visibleToUsers: [],
    revision: 0,
    moderation,
  });
  const annotations = new Collection<WireRecord>(db, 'annotations');
  annotations.put(note('teacher-welcome', who.teacher, 'Read this chapter before Friday.', 1, null, 0), SEEDED_AT);
  const question = annotations.put(note('student-question', who.student, 'Why does the river change course?', 2, { status: 'Pending' }, 1), SEEDED_AT);
  // The waiting note gives the cloud's teachers their job, as a note shared through the API does.
  const world = { users: new Collection<DemoUser>(db, 'users'), clouds: new Collection<WireRecord>(db, 'clouds'), books: new Collection<WireRecord>(db, 'books'), notifications: new NotificationStore(db) };
  noteChanged(world, question, undefined);
  new Collection<WireRecord>(db, 'comments').put(
    {
      id: demoId('comment:teacher-reply'),
      created: stamp(12),
      updated: stamp(12),
      deleted: false,
      authorId: who.teacher,
      subjectType: 'Annotation',
      subjectId: demoId('annotation:teacher-welcome'),
      text: 'Ask me in class if anything is unclear.',
      visibleInClouds: [who.cloudId],
      version: '2',
    },
    SEEDED_AT,
  );
  new Collection<WireRecord>(db, 'bookmarks').put(
    {
      id: demoId('bookmark:student-start'),
      created: stamp(13),
      updated: stamp(13),
      deleted: false,
      authorId: who.student,
      bookId: who.bookId,
      cloudIds: [who.cloudId],
      location: '1',
      pageNum: 1,
      text: 'Where I stopped',
      version: '2',
      clientCreated: stamp(13),
      clientUpdated: stamp(13),
    },
    SEEDED_AT,
  );
  new Collection<WireRecord>(db, 'tags').put(
    { id: demoId('tag:student-favourites'), owner: who.student, name: 'Favourites', bookIds: [who.bookId], version: '1', created: stamp(14), updated: stamp(14), deleted: false },
    SEEDED_AT,
  );
}

/**
 * A large library for measurements: `books` items and `clouds` clouds of the demo school, every cloud
 * holding a slice of the books, the staff admins and everyone a member of each.
 */
export function seedLargeLibrary(db: Db, contentOrigin: string, counts: { books: number; clouds: number }): void {
  const users = demoUsers();
  const admins = users.filter((user) => user.role !== 'Student').map((user) => user.id);
  const members = users.map((user) => user.id);
  const books = new Collection<WireRecord>(db, 'books');
  const clouds = new Collection<WireRecord>(db, 'clouds');
  const perCloud = Math.max(1, Math.ceil(counts.books / counts.clouds));
  db.transaction(() => {
    for (let index = 0; index < counts.books; index++) {
      books.put(
        {
          id: demoId(`bench-book:${index}`),
          created: stamp(index),
          updated: stamp(index),
          deleted: false,
          title: `Reader ${index + 1}`,
          owner: null,
          intLoginData: null,
          isbn: `978000000${String(index).padStart(4, '0')}`,
          description: `Volume ${index + 1} of the large library.`,
          authorName: 'Lumenleaf samples',
          authorURI: null,
          imageThumbnailURI: `${contentOrigin}/covers/bench-${index}.png`,
          publisher: 'Lumenleaf samples',
          downloadURI: `${contentOrigin}/books/bench-${index}.pdf`,
          pdfURI: `${contentOrigin}/books/bench-${index}.pdf`,
          type: 'EBook',
          fileSize: 1_000_000,
          lqsData: null,
          options: { disableComments: false, printable: true },
        },
        SEEDED_AT,
      );
    }
    for (let index = 0; index < counts.clouds; index++) {
      const ids = Array.from({ length: perCloud }, (_, offset) => demoId(`bench-book:${(index * perCloud + offset) % counts.books}`));
      clouds.put(
        {
          id: demoId(`bench-cloud:${index}`),
          created: stamp(index),
          updated: stamp(index),
          deleted: false,
          name: `Class ${index + 1}`,
          description: '',
          institution: demoSchool.id,
          institutions: [demoSchool.id],
          resellers: [],
          type: 'User',
          members,
          admins,
          books: ids,
          resources: ids.map((id) => ({ type: 'Book', id })),
          addBookAdminOnly: true,
          persistent: false,
          customBookSortOrder: false,
          archivedFor: [],
          extConfig: {},
          subject: '',
          yearLevel: '',
          axcelerateId: '',
        },
        SEEDED_AT,
      );
    }
  })();
}

/**
 * Many people for measurements: `people` students of the demo school, all members of the cloud "Whole
 * school", and the first `classSize` of them of "Big class"; the demo staff are admins (and members) of
 * both, so the teacher knows everyone. Answers the two clouds' ids.
 */
export function seedManyPeople(db: Db, counts: { people: number; classSize: number }): { wholeSchool: string; bigClass: string } {
  const staff = demoUsers().filter((user) => user.role !== 'Student').map((user) => user.id);
  const users = new Collection<WireRecord>(db, 'users');
  const clouds = new Collection<WireRecord>(db, 'clouds');
  const ids: string[] = [];
  const cloud = (name: string, members: string[]): WireRecord => ({
    id: demoId(`people-cloud:${name}`),
    created: stamp(0),
    updated: stamp(0),
    deleted: false,
    name,
    description: '',
    institution: demoSchool.id,
    institutions: [demoSchool.id],
    resellers: [],
    type: 'User',
    members: [...staff, ...members],
    admins: staff,
    books: [],
    resources: [],
    addBookAdminOnly: true,
    persistent: false,
    customBookSortOrder: false,
    archivedFor: [],
    extConfig: {},
    subject: '',
    yearLevel: '',
    axcelerateId: '',
  });
  db.transaction(() => {
    for (let index = 0; index < counts.people; index++) {
      const id = demoId(`bench-person:${index}`);
      ids.push(id);
      users.put(
        {
          id,
          created: stamp(index),
          updated: stamp(index),
          deleted: false,
          email: `student${index + 1}@riverbend.example`,
          firstName: `Student${index + 1}`,
          lastName: `Family${(index * 7919) % counts.people}`,
          role: 'Student',
          institution: demoSchool.id,
          permissions: [],
          loginDateTime: stamp(index),
          pollingDateTime: stamp(index),
        },
        SEEDED_AT,
      );
    }
    clouds.put(cloud('Whole school', ids), SEEDED_AT);
    clouds.put(cloud('Big class', ids.slice(0, counts.classSize)), SEEDED_AT);
  })();
  return { wholeSchool: demoId('people-cloud:Whole school'), bigClass: demoId('people-cloud:Big class') };
}

/**
 * A class for measuring class progress: `students` new students in the cloud "Assessed class" with
 * `assessments` published assessments of one question each, the demo staff its admins (the teacher
 * knows everyone). Every third learner's attempts are waiting for marking, every third marked (out of
 * 10, a pass from 5), the rest not started. Answers the cloud's id.
 */
export function seedAssessedClass(db: Db, counts: { students: number; assessments: number }): { cloudId: string; assessmentIds: string[]; studentIds: string[] } {
  const staff = demoUsers().filter((user) => user.role !== 'Student').map((user) => user.id);
  const users = new Collection<WireRecord>(db, 'users');
  const assessments = new Collection<WireRecord>(db, 'assessments');
  const attempts = new Collection<WireRecord>(db, 'attempts');
  const clouds = new Collection<WireRecord>(db, 'clouds');
  const studentIds = Array.from({ length: counts.students }, (_, index) => demoId(`assessed-student:${index}`));
  const records = Array.from({ length: counts.assessments }, (_, index) =>
    assessmentRecord(demoId, `Task ${String(index + 1).padStart(2, '0')}`, { course: 'Assessed class', content: [question(demoId(`assessed-question:${index}`), 'TextField', '<p>Answer.</p>', {}, { passMark: 2, maxMarks: 4, gradeContribution: 10 })] }, stamp(0)),
  );
  db.transaction(() => {
    studentIds.forEach((id, index) =>
      users.put(
        {
          id,
          created: stamp(index),
          updated: stamp(index),
          deleted: false,
          email: `learner${index + 1}@riverbend.example`,
          firstName: `Learner${index + 1}`,
          lastName: `Class${index + 1}`,
          role: 'Student',
          institution: demoSchool.id,
          permissions: [],
          loginDateTime: stamp(index),
          pollingDateTime: stamp(index),
        },
        SEEDED_AT,
      ),
    );
    for (const record of records) assessments.put(record, SEEDED_AT);
    studentIds.forEach((student, row) =>
      records.forEach((assessment, column) => {
        const state = (row + column) % 3;
        if (state === 2) return;
        const [content] = assessment.content as { id: string }[];
        attempts.put(
          withMarks({
            id: demoId(`assessed-attempt:${row}:${column}`),
            assessmentId: assessment.id,
            moodleUserId: 0,
            userId: student,
            studentUserId: student,
            content: assessment.content,
            answers: [{ id: demoId(`assessed-answer:${row}:${column}`), contentId: content!.id, type: 'TextField', answer: 'An answer', isAutofilled: false, ...(state === 1 ? { marks: 1 + ((row + column) % 4) } : {}) }],
            submitted: true,
            isMarkingComplete: state === 1,
            canRetry: false,
            created: SEEDED_AT + row * 60_000,
            data: assessment.data,
            uploadIds: [],
            allowedAttempts: 1,
          }),
          SEEDED_AT,
        );
      }),
    );
    clouds.put(
      {
        id: demoId('cloud:Assessed class'),
        created: stamp(0),
        updated: stamp(0),
        deleted: false,
        name: 'Assessed class',
        description: '',
        institution: demoSchool.id,
        institutions: [demoSchool.id],
        resellers: [],
        type: 'User',
        members: [...staff, ...studentIds],
        admins: staff,
        books: [],
        resources: records.map((record) => ({ type: 'VETAssessment', id: record.id })),
        addBookAdminOnly: true,
        persistent: false,
        customBookSortOrder: false,
        archivedFor: [],
        extConfig: {},
        subject: '',
        yearLevel: '',
        axcelerateId: '',
      },
      SEEDED_AT,
    );
  })();
  return { cloudId: demoId('cloud:Assessed class'), assessmentIds: records.map((record) => String(record.id)), studentIds };
}

/**
 * Assessment tiles on the large library for measurements: `perCard` published assessments, each a
 * resource of the first `cards` clouds that `seedLargeLibrary` made.
 */
export function addAssessmentTiles(db: Db, counts: { cards: number; perCard: number }): void {
  const assessments = new Collection<WireRecord>(db, 'assessments');
  const clouds = new Collection<WireRecord>(db, 'clouds');
  const records = Array.from({ length: counts.perCard }, (_, index) => assessmentRecord(demoId, `Bench task ${index + 1}`, { course: 'Large library' }, stamp(0)));
  db.transaction(() => {
    for (const record of records) assessments.put(record, SEEDED_AT);
    for (let index = 0; index < counts.cards; index++) {
      const cloud = clouds.get(demoId(`bench-cloud:${index}`));
      if (!cloud) continue;
      const resources = [...((cloud.resources as unknown[]) ?? []), ...records.map((record) => ({ type: 'VETAssessment', id: record.id }))];
      clouds.put({ ...cloud, resources }, SEEDED_AT);
    }
  })();
}
