import type { TokenAuthority } from '../auth/tokens';
import type { AttemptFiles } from '../db/attemptFiles';
import { Collection, type WireRecord } from '../db/collections';
import type { Db } from '../db/database';
import { NotificationStore } from '../db/notifications';
import type { DemoUser } from '../db/seed';
import { FileAddresses } from './fileAddresses';
import { SpeechRecordings } from './speechAudio';
import { UploadDocs } from './uploadDocs';

/** What the API's route modules get: the database and its collections, the files of attempts, and the token authority. */
export interface ApiContext {
  db: Db;
  tokens: TokenAuthority;
  /** The API's own origin, for the addresses of uploaded files. */
  origin: string;
  users: Collection<DemoUser & { userScopeParams?: unknown }>;
  books: Collection<WireRecord>;
  clouds: Collection<WireRecord>;
  annotations: Collection<WireRecord>;
  comments: Collection<WireRecord>;
  bookmarks: Collection<WireRecord>;
  tags: Collection<WireRecord>;
  appStates: Collection<WireRecord>;
  assessments: Collection<WireRecord>;
  assessmentGroups: Collection<WireRecord>;
  attempts: Collection<WireRecord>;
  attemptFiles: AttemptFiles;
  notifications: NotificationStore;
  /** Signs the addresses of attempt files with this run's key. */
  fileAddresses: FileAddresses;
  uploadDocs: UploadDocs;
  /** The speech service's recordings, signed with this run's key. */
  speech: SpeechRecordings;
}

export function apiContext(db: Db, tokens: TokenAuthority, attemptFiles: AttemptFiles, origin = ''): ApiContext {
  const fileAddresses = new FileAddresses(origin);
  return {
    db,
    tokens,
    origin,
    users: new Collection(db, 'users'),
    books: new Collection(db, 'books'),
    clouds: new Collection(db, 'clouds'),
    annotations: new Collection(db, 'annotations'),
    comments: new Collection(db, 'comments'),
    bookmarks: new Collection(db, 'bookmarks'),
    tags: new Collection(db, 'tags'),
    appStates: new Collection(db, 'app_states'),
    assessments: new Collection(db, 'assessments'),
    assessmentGroups: new Collection(db, 'assessment_groups'),
    attempts: new Collection(db, 'attempts'),
    attemptFiles,
    notifications: new NotificationStore(db),
    fileAddresses,
    uploadDocs: new UploadDocs(attemptFiles, fileAddresses),
    speech: new SpeechRecordings(origin),
  };
}
