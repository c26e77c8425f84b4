// Starts every local service: each on its configured port, its default one (`fixedPorts`) or a free one,
// loopback only, behind the control layer; the content files generated, the database migrated and seeded.
import express from 'express';
import type { RequestListener } from 'node:http';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { TokenAuthority } from './auth/tokens';
import { controlLayer } from './control/middleware';
import { ControlBook } from './control/scripts';
import { writeSampleLibrary } from './content/library';
import { openDatabase, type Db } from './db/database';
import { seedDemoData } from './db/seed';
import { listenOnLoopback, type Listening, type TlsIdentity } from './http/listen';
import { extraOriginsFromEnvironment } from './http/origins';
import { services, type ServiceEnvironment, type ServiceUrls } from './services';
import { UpdateReleases } from './updates/releases';

export interface StartOptions {
  /** Port per service name; 0 for a free one. Services not named take a free port unless `fixedPorts`. */
  ports?: Record<string, number>;
  /** Take each service's default port (4300 content, 4301 api, 4309 control, 4200 page). */
  fixedPorts?: boolean;
  /** SQLite file of the REST stand-in; a private in-memory database when absent. */
  databasePath?: string;
  /** Seed a database that already holds data again (a new or empty one is always seeded). */
  reseed?: boolean;
  /** Folder for the generated sample files; a temporary one, removed at stop, when absent. */
  contentDir?: string;
  /** Built page to serve; the page service runs only with it. */
  pageDir?: string;
  allowedOrigins?: string[];
  /**
   * PEM files of a certificate for localhost and its key: the services that can speak https then also
   * listen on a second port, named "<service>-tls" in `ports` and `urls` (https://localhost:PORT).
   */
  tls?: { certFile: string; keyFile: string };
}

export interface LocalServers {
  urls: ServiceUrls;
  db: Db;
  control: ControlBook;
  tokens: TokenAuthority;
  updates: UpdateReleases;
  stop(): Promise<void>;
}

function isEmpty(db: Db): boolean {
  return (db.prepare('SELECT count(*) AS n FROM users').get() as { n: number }).n === 0;
}

export async function startServers(options: StartOptions = {}): Promise<LocalServers> {
  const temporaryContent = options.contentDir === undefined;
  const contentDir = options.contentDir ?? (await mkdtemp(join(tmpdir(), 'lumenleaf-content-')));
  const wanted = services.filter((service) => service.enabled?.({ pageDir: options.pageDir }) ?? true);

  // Bind every port first: the services need each other's addresses before they are built. Requests
  // that arrive meanwhile wait for the services instead of meeting an empty handler.
  let open!: () => void;
  const ready = new Promise<void>((resolve) => (open = resolve));
  const handlers = new Map<string, express.Express>();
  const listening: Listening[] = [];
  const urls: ServiceUrls = {};
  const identity: TlsIdentity | undefined = options.tls && {
    cert: await readFile(options.tls.certFile),
    key: await readFile(options.tls.keyFile),
  };
  try {
    for (const service of wanted) {
      const port = options.ports?.[service.name] ?? (options.fixedPorts ? service.defaultPort : 0);
      const app = express();
      app.disable('x-powered-by');
      handlers.set(service.name, app);
      const handler: RequestListener = (req, res) => void ready.then(() => app(req, res));
      const bound = await listenOnLoopback(port, handler);
      listening.push(bound);
      urls[service.name] = `http://localhost:${bound.port}`;
      if (identity && service.tls) {
        const secure = await listenOnLoopback(options.ports?.[`${service.name}-tls`] ?? 0, handler, identity);
        listening.push(secure);
        urls[`${service.name}-tls`] = `https://localhost:${secure.port}`;
      }
    }
  } catch (error) {
    await Promise.all(listening.map((server) => server.close()));
    throw error;
  }

  const closeAll = async () => {
    await Promise.all(listening.map((server) => server.close()));
    if (temporaryContent) await rm(contentDir, { recursive: true, force: true });
  };
  let db: Db | undefined;
  try {
    const library = await writeSampleLibrary(contentDir);
    const database = openDatabase(options.databasePath ?? ':memory:');
    db = database;
    if (options.reseed || isEmpty(database)) seedDemoData(database, library, urls.content!);

    const control = new ControlBook();
    const updates = new UpdateReleases();
    const tokens = await TokenAuthority.create(urls.api ?? 'http://localhost');
    const environment: ServiceEnvironment = {
      db: database,
      tokens,
      control,
      updates,
      contentDir,
      pageDir: options.pageDir,
      urls,
      allowedOrigins: options.allowedOrigins ?? extraOriginsFromEnvironment(),
      async reset() {
        control.clearScripts();
        control.clearRequests();
        updates.withdraw();
        seedDemoData(database, library, urls.content!);
      },
    };
    for (const service of wanted) {
      const app = handlers.get(service.name)!;
      if (!service.uncontrolled) app.use(...controlLayer(service.name, control));
      app.use(service.create(environment));
    }
    open();
    return {
      urls,
      db: database,
      control,
      tokens,
      updates,
      async stop() {
        database.close();
        await closeAll();
      },
    };
  } catch (error) {
    db?.close();
    await closeAll();
    throw error;
  }
}
