// The records of the REST API that the store reads and writes, and the envelopes of its bulk read and
// its delta. Every answer is {result, error?}; the server leaves out members it has no value for.
import type { LQSBookData, Tag } from '@lumenleaf/data';

export type { Tag };

/** Every answer of the API. Some refusals come with status 200 and `error`, or with `result.error`. */
export interface Envelope<T> {
  result?: T | null;
  error?: string | null;
}

export interface BookOptions {
  disableComments?: boolean;
  printable?: boolean;
  pageCount?: number;
  /** The EPUB page starts the reader worked out for the book, as one text. */
  epubPages?: string;
}

export interface IntLoginData {
  injectableJS?: string;
  dialogText?: string;
  lti?: boolean;
}

export interface Book {
  id: string;
  created?: string;
  updated?: string;
  /** Only in a delta, for a book that is gone. */
  deleted?: boolean;
  title: string;
  /** The user who uploaded the item; a user's own uploads are the books they own. */
  owner?: string | null;
  intLoginData?: IntLoginData | null;
  isbn?: string | null;
  description?: string | null;
  authorName?: string | null;
  authorURI?: string | null;
  imageThumbnailURI?: string | null;
  publisher?: string | null;
  downloadURI?: string | null;
  /** "nonBook" marks an item that opens outside the reader. */
  pdfURI?: string | null;
  type?: 'Media' | 'EBook' | 'Unknown' | null;
  fileSize?: number | null;
  lqsData?: LQSBookData | null;
  options?: BookOptions;
}

export type CloudResourceType = 'Book' | 'VETAssessment' | 'AssessmentGroup';

/** What the signed-in user may do with one cloud; the store adds it to the cloud. */
export interface CloudPermissions {
  cloudId: string;
  canEdit: boolean;
  canAddContent: boolean;
  canRemoveContent: boolean;
  canDelete: boolean;
}

export interface Cloud {
  id: string;
  created?: string;
  updated?: string;
  deleted?: boolean;
  name: string;
  description?: string;
  institution?: string;
  institutions?: string[];
  resellers?: string[];
  /** "User" for a cloud a user made; the server has others, such as "System". */
  type?: string;
  members: string[];
  admins: string[];
  /** In the cloud's own order when `customBookSortOrder` is set. */
  books: string[];
  resources?: { type: CloudResourceType | string; id: string }[];
  addBookAdminOnly?: boolean;
  persistent?: boolean;
  customBookSortOrder?: boolean;
  archivedFor?: string[];
  extConfig?: Record<string, unknown>;
  subject?: string;
  yearLevel?: string;
  axcelerateId?: string;
  permissions?: CloudPermissions;
}

export type UserRole = 'Admin' | 'ResellerAdmin' | 'SchoolAdmin' | 'Teacher' | 'Student';

/** A person the signed-in user shares a cloud with. */
export interface User {
  id: string;
  created?: string;
  updated?: string;
  deleted?: boolean;
  email: string;
  firstName: string;
  lastName: string;
  role: UserRole | string;
  thumbnailURI?: string;
  institution?: string;
  loginDateTime?: string;
  pollingDateTime?: string;
  passwordRecoveryDateTime?: string;
}

/** The tags of an app state are its key: two app states are one when their tags are equal. */
export type AppStateTags = { realm: string } & Record<string, string>;

export interface AppState {
  id?: string;
  tags: AppStateTags;
  state: Record<string, unknown>;
  version?: string;
  /** ISO text; the server keeps the newest write by it. */
  date?: string;
  created?: string;
  updated?: string;
  deleted?: boolean;
}

export interface CollectionOpts {
  get: boolean;
  offset?: number;
  limit?: number;
  order?: string;
}

export interface GetAllRequestBody {
  upToVersion: '3';
  userOpts: CollectionOpts;
  bookOpts: CollectionOpts;
  annotationOpts: CollectionOpts;
  bookmarkOpts: CollectionOpts;
  cloudOpts: CollectionOpts;
  commentOpts: CollectionOpts;
  tagOpts: CollectionOpts;
  appStateOpts: CollectionOpts;
  schoolCloudOpts?: CollectionOpts;
  filterBookIds?: string[];
  userEmail?: string | null;
}

export type GetAllCollection = 'user' | 'book' | 'annotation' | 'bookmark' | 'cloud' | 'comment' | 'tag' | 'appState' | 'schoolCloud';

/** An item of a list the store keeps by id; a delta marks a removed one `deleted`. */
export interface ChangedRecord {
  id: string;
  deleted?: boolean;
}

export interface GetAll<A = ChangedRecord, C = ChangedRecord, M = ChangedRecord> {
  serverMillisec?: number;
  users?: User[];
  books?: Book[];
  annotations?: A[];
  bookmarks?: M[];
  clouds?: Cloud[];
  comments?: C[];
  tags?: Tag[];
  appStates?: AppState[];
  schoolClouds?: Cloud[];
  cloudPermissions?: Record<string, CloudPermissions>;
  permissions?: { canAddCloud: boolean };
}

/** What the transport adds beside `result` when it answered from its offline copy. */
export interface OfflineCacheMark {
  offlineCache?: { empty: boolean };
}

export interface DeltaAll<A = ChangedRecord, C = ChangedRecord, M = ChangedRecord> {
  serverMillisec: number;
  annotation?: A[];
  cloud?: Cloud[];
  book?: Book[];
  comment?: C[];
  bookmark?: M[];
  tag?: Tag[];
}

export interface DeltaAnnotations<A = ChangedRecord> {
  serverMillisec: number;
  annotation?: A[];
}
