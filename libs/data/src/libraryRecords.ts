// The records of the library's loads and deltas as codecs. A record is an object with a text id; each
// member the page reads must have its wire type when it is there. The server leaves out (or nulls)
// members it has no value for, so no other member is required, and members the page does not know
// pass through unchanged: a record is dropped only when reading it could break the page.
import { z } from './zod';
import { codec, type Codec } from './codec';

const text = z.string().nullish();
const flag = z.boolean().nullish();
const count = z.number().nullish();
// Lists of ids are read with gaps in mind (an empty or null id is skipped).
const ids = z.array(z.string().nullable()).nullish();
const members = z.looseObject({}).nullish();

/** Every member but `id` may be missing or null. */
function listRecord<S extends z.ZodRawShape>(name: string, shape: S) {
  return codec(name, z.looseObject({ id: z.string().min(1), created: text, updated: text, deleted: flag, ...shape }));
}

const lqsData = z.looseObject({ resources: z.array(z.looseObject({})) });

export const BookRecord = listRecord('Book', {
  title: text,
  owner: text,
  intLoginData: z.looseObject({ injectableJS: text, dialogText: text, lti: flag }).nullish(),
  isbn: text,
  description: text,
  authorName: text,
  authorURI: text,
  imageThumbnailURI: text,
  publisher: text,
  downloadURI: text,
  pdfURI: text,
  type: text,
  fileSize: count,
  // The resources themselves are checked where they are read (LQSResource), so one odd file of a book
  // never hides the whole book.
  lqsData: lqsData.nullish(),
  options: z.looseObject({ disableComments: flag, printable: flag, pageCount: count, epubPages: text }).nullish(),
});

export const CloudRecord = listRecord('Cloud', {
  name: text,
  description: text,
  institution: text,
  institutions: ids,
  resellers: ids,
  type: text,
  members: ids,
  admins: ids,
  books: ids,
  resources: z.array(z.looseObject({ type: text, id: text })).nullish(),
  addBookAdminOnly: flag,
  persistent: flag,
  customBookSortOrder: flag,
  archivedFor: ids,
  extConfig: members,
  subject: text,
  yearLevel: text,
  axcelerateId: text,
  permissions: z.looseObject({ canEdit: flag, canAddContent: flag, canRemoveContent: flag, canDelete: flag }).nullish(),
});

export const UserRecord = listRecord('User', {
  email: text,
  firstName: text,
  lastName: text,
  role: text,
  thumbnailURI: text,
  institution: text,
  loginDateTime: text,
  pollingDateTime: text,
  passwordRecoveryDateTime: text,
});

export const AnnotationRecord = listRecord('Annotation', {
  book: text,
  author: text,
  location: z.union([z.looseObject({ pageNumber: count }), z.string(), z.number()]).nullish(),
  moderation: members,
  color: text,
  type: text,
  selectedText: text,
  text: text,
  version: text,
  options: members,
  visibleInClouds: ids,
  visibleToUsers: ids,
  revision: count,
});

export const CommentRecord = listRecord('Comment', {
  authorId: text,
  subjectType: text,
  subjectId: text,
  text: text,
  visibleInClouds: ids,
  version: text,
});

export const BookmarkRecord = listRecord('Bookmark', {
  bookId: text,
  cloudIds: ids,
  location: z.union([z.string(), z.number()]).nullish(),
  text: text,
  version: text,
  authorId: text,
});

export const TagRecord = listRecord('Tag', {
  owner: text,
  name: text,
  bookIds: ids,
  version: text,
});

// App states are found by their tags, not their id, and the copy gives new ones a temporary id.
export const AppStateRecord = codec(
  'AppState',
  z.looseObject({
    id: text,
    tags: z.looseObject({ realm: z.string() }),
    state: members,
    version: text,
    date: text,
    deleted: flag,
  }),
);

/** The codec of each list a bulk read (plural names) or a delta (singular names) answers. */
export const LIBRARY_LIST_RECORDS = {
  books: BookRecord,
  book: BookRecord,
  clouds: CloudRecord,
  schoolClouds: CloudRecord,
  cloud: CloudRecord,
  users: UserRecord,
  annotations: AnnotationRecord,
  annotation: AnnotationRecord,
  comments: CommentRecord,
  comment: CommentRecord,
  bookmarks: BookmarkRecord,
  bookmark: BookmarkRecord,
  tags: TagRecord,
  tag: TagRecord,
  appStates: AppStateRecord,
} satisfies Record<string, Codec<unknown>>;

export type LibraryListName = keyof typeof LIBRARY_LIST_RECORDS;

export function isLibraryListName(name: string): name is LibraryListName {
  return Object.hasOwn(LIBRARY_LIST_RECORDS, name);
}
