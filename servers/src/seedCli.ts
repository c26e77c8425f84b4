// Resets a database file to the demo data:  npm run seed -w @lumenleaf/servers -- FILE [CONTENT_ORIGIN]
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { writeSampleLibrary } from './content/library';
import { openDatabase } from './db/database';
import { seedDemoData } from './db/seed';

// By default the database that `make run` and `make serve` use, wherever the command runs from.
const defaultFile = resolve(fileURLToPath(import.meta.url), '../../.data/api.sqlite');
const [file = defaultFile, contentOrigin = 'http://localhost:4300'] = process.argv.slice(2);
const scratch = await mkdtemp(join(tmpdir(), 'lumenleaf-seed-'));
try {
  const db = openDatabase(file);
  seedDemoData(db, await writeSampleLibrary(scratch), contentOrigin);
  db.close();
  console.log(`seeded ${file}`);
} finally {
  await rm(scratch, { recursive: true, force: true });
}
