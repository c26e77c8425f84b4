// Starts every local service: each on its configured port, its default one (`fixedPorts`) or a free one,
// loopback only, behind the control layer; the content files generated, the database migrated and seeded.
import express from 'express';
import type { RequestListener } from 'node:http';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { accountsSettingsFromEnvironment, type AccountsSettings } from './accounts/settings';
import { AccountsState } from './accounts/state';
import { TokenAuthority } from './auth/tokens';
import { controlLayer } from './control/middleware';
import { ControlBook } from './control/scripts';
import { writeSampleLibrary } from './content/library';
import { AttemptFiles } from './db/attemptFiles';
import { openDatabase, type Db } from './db/database';
import { seedDemoData } from './db/seed';
import { demoOfflinePdf } from './db/seedAssessments';
import { listenOnLoopback, type Listening, type TlsIdentity } from './http/listen';
import { extraOriginsFromEnvironment } from './http/origins';
import { services, type ServiceEnvironment, type ServiceUrls } from './services';
import { UpdateReleases } from './updates/releases';

export interface StartOptions {
  /** Port per service name; 0 for a free one. Services not named take a free port unless `fixedPorts`. */
  ports?: Record<string, number>;
  /** Take each service's default port (4300 content, 4301 api, 4302 accounts, 4309 control, 4200 page). */
  fixedPorts?: boolean;
  /** SQLite file of the REST stand-in; a private in-memory database when absent. */
  databasePath?: string;
  /** Seed a database that already holds data again (a new or empty one is always seeded). */
  reseed?: boolean;
  /** Folder for the generated sample files; a temporary one, removed at stop, when absent. */
  contentDir?: string;
  /** Built page to serve; the page service runs only with it. */
  pageDir?: string;
  /**
   * Folder for the databases of the shell double's SQL bridge, for pages tested outside the shell;
   * the sql service runs only with it.
   */
  sqlFolder?: string;
  allowedOrigins?: string[];
  /**
   * PEM files of a certificate for localhost and its key: the services that can speak https then also
   * listen on a second port, named "<service>-tls" in `ports` and `urls` (https://localhost:PORT).
   */
  tls?: { certFile: string; keyFile: string };
  /** Settings of the accounts server in place of its LMF_ variables. */
  accounts?: Partial<AccountsSettings>;
}

export interface LocalServers {
  urls: ServiceUrls;
  db: Db;
  /** The files of assessments and attempts, in a folder beside the database. */
  attemptFiles: AttemptFiles;
  control: ControlBook;
  tokens: TokenAuthority;
  updates: UpdateReleases;
  accounts: AccountsState;
  /** Closes one service's port (its clients meet a refused connection) and opens it again. */
  stopService(name: string): Promise<void>;
  startService(name: string): Promise<void>;
  stop(): Promise<void>;
}

function isEmpty(db: Db): boolean {
  return (db.prepare('SELECT count(*) AS n FROM users').get() as { n: number }).n === 0;
}

export async function startServers(options: StartOptions = {}): Promise<LocalServers> {
  const temporaryContent = options.contentDir === undefined;
  const contentDir = options.contentDir ?? (await mkdtemp(join(tmpdir(), 'lumenleaf-content-')));
  const wanted = services.filter((service) => service.enabled?.({ pageDir: options.pageDir, sqlFolder: options.sqlFolder }) ?? true);

  // Bind every port first: the services need each other's addresses before they are built. Requests
  // that arrive meanwhile wait for the services instead of meeting an empty handler.
  let open!: () => void;
  const ready = new Promise<void>((resolve) => (open = resolve));
  const handlers = new Map<string, express.Express>();
  const listening = new Map<string, Listening>();
  const urls: ServiceUrls = {};
  const identity: TlsIdentity | undefined = options.tls && {
    cert: await readFile(options.tls.certFile),
    key: await readFile(options.tls.keyFile),
  };
  const listenerOf = (app: express.Express): RequestListener => (req, res) => void ready.then(() => app(req, res));
  try {
    for (const service of wanted) {
      const port = options.ports?.[service.name] ?? (options.fixedPorts ? service.defaultPort : 0);
      const app = express();
      app.disable('x-powered-by');
      handlers.set(service.name, app);
      const bound = await listenOnLoopback(port, listenerOf(app));
      listening.set(service.name, bound);
      urls[service.name] = `http://localhost:${bound.port}`;
      if (identity && service.tls) {
        const secure = await listenOnLoopback(options.ports?.[`${service.name}-tls`] ?? 0, listenerOf(app), identity);
        listening.set(`${service.name}-tls`, secure);
        urls[`${service.name}-tls`] = `https://localhost:${secure.port}`;
      }
    }
  } catch (error) {
    await Promise.all([...listening.values()].map((server) => server.close()));
    throw error;
  }

  const stopService = async (name: string) => {
    if (name === 'control') throw new Error('The control service cannot be stopped');
    await listening.get(name)?.close();
  };
  const startService = async (name: string) => {
    const app = handlers.get(name);
    const current = listening.get(name);
    if (!app || !current) throw new Error(`No service ${name}`);
    if (current.listening()) return;
    listening.set(name, await listenOnLoopback(current.port, listenerOf(app)));
  };

  const closeAll = async () => {
    await Promise.all([...listening.values()].map((server) => server.close()));
    if (temporaryContent) await rm(contentDir, { recursive: true, force: true });
  };
  let db: Db | undefined;
  let attemptFiles: AttemptFiles | undefined;
  try {
    const library = await writeSampleLibrary(contentDir);
    const database = openDatabase(options.databasePath ?? ':memory:');
    db = database;
    const files = AttemptFiles.open(database);
    attemptFiles = files;
    const assessmentFiles = { store: files, offlinePdf: await demoOfflinePdf() };
    if (options.reseed || isEmpty(database)) seedDemoData(database, library, urls.content!, assessmentFiles);

    const control = new ControlBook();
    const updates = new UpdateReleases();
    const accounts = new AccountsState({ ...accountsSettingsFromEnvironment(), ...options.accounts });
    const tokens = await TokenAuthority.create(urls.accounts ?? 'http://localhost', accounts.settings.signingKey);
    const environment: ServiceEnvironment = {
      db: database,
      attemptFiles: files,
      tokens,
      accounts,
      control,
      updates,
      contentDir,
      pageDir: options.pageDir,
      sqlFolder: options.sqlFolder,
      urls,
      allowedOrigins: options.allowedOrigins ?? extraOriginsFromEnvironment(),
      async reset() {
        control.clearScripts();
        control.clearRequests();
        control.dictionary.reset();
        updates.withdraw();
        accounts.resetControls();
        seedDemoData(database, library, urls.content!, assessmentFiles);
      },
      stopService,
      startService,
    };
    for (const service of wanted) {
      const app = handlers.get(service.name)!;
      if (!service.uncontrolled) {
        const options = { secretBodies: service.secretBodies, allowedOrigins: environment.allowedOrigins };
        app.use(...controlLayer(service.name, control, options));
      }
      app.use(service.create(environment));
    }
    open();
    return {
      urls,
      db: database,
      attemptFiles: files,
      control,
      tokens,
      updates,
      accounts,
      stopService,
      startService,
      async stop() {
        database.close();
        files.close();
        await closeAll();
      },
    };
  } catch (error) {
    db?.close();
    attemptFiles?.close();
    await closeAll();
    throw error;
  }
}
