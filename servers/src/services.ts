// The registry of local services. A new service is a module exporting a `ServiceSetup` and one line in
// `services` below; it then starts with all the others, on its default port or a free one, behind the
// control layer (request log and scripted answers) and on loopback only.
import type { RequestHandler } from 'express';
import type { AccountsState } from './accounts/state';
import type { TokenAuthority } from './auth/tokens';
import type { ControlBook } from './control/scripts';
import type { AttemptFiles } from './db/attemptFiles';
import type { Db } from './db/database';
import type { UpdateReleases } from './updates/releases';
import { accountsService } from './accounts/service';
import { apiService } from './api/service';
import { contentService } from './content/service';
import { controlService } from './control/service';
import { pageService } from './page/service';
import { sqlBridgeService } from './sqlBridge/service';

/** Base URL of each running service by name, e.g. { api: "http://localhost:4301", ... }. */
export type ServiceUrls = Record<string, string>;

export interface ServiceEnvironment {
  db: Db;
  /** The files of assessments and attempts, beside the database. */
  attemptFiles: AttemptFiles;
  tokens: TokenAuthority;
  /** The accounts server's storage, counters and run-time lifetimes. */
  accounts: AccountsState;
  control: ControlBook;
  /** The release the update feed offers. */
  updates: UpdateReleases;
  /** Folder of the generated sample files. */
  contentDir: string;
  /** Folder of the built page, when the page service is wanted. */
  pageDir?: string;
  /** Folder of the shell double's SQL bridge, when the sql service is wanted (tests only). */
  sqlFolder?: string;
  urls: ServiceUrls;
  /** Page origins, beyond loopback and the shell's, that may call the servers from a browser. */
  allowedOrigins: string[];
  /** Empties the scripts and the log, puts the demo data back and forgets the accounts counters. */
  reset(): Promise<void>;
  /** Closes a service's port, so that its clients meet a refused connection, or opens it again. */
  stopService(name: string): Promise<void>;
  startService(name: string): Promise<void>;
}

export interface ServiceSetup {
  name: string;
  /** Port for the one-command start (`make run`, `make serve`); tests take free ports. */
  defaultPort: number;
  /** Whether the service runs with these options; always when absent. */
  enabled?(environment: Pick<ServiceEnvironment, 'pageDir' | 'sqlFolder'>): boolean;
  create(environment: ServiceEnvironment): RequestHandler;
  /** Answers requests directly, without the control layer in front (the control service itself). */
  uncontrolled?: boolean;
  /** Also answers over https, on the port named "<name>-tls", when the servers are given a certificate. */
  tls?: boolean;
  /** Its request bodies carry secrets: the control layer neither reads nor logs them. */
  secretBodies?: boolean;
}

export const services: readonly ServiceSetup[] = [
  contentService,
  apiService,
  accountsService,
  controlService,
  pageService,
  sqlBridgeService,
];
