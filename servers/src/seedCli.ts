// Resets a database file (and the files of attempts in FILE.files beside it) to the demo data:
//   npm run seed -w @lumenleaf/servers -- FILE [CONTENT_ORIGIN]
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { writeSampleLibrary } from './content/library';
import { AttemptFiles } from './db/attemptFiles';
import { openDatabase } from './db/database';
import { seedDemoData } from './db/seed';
import { demoOfflinePdf } from './db/seedAssessments';

// By default the database that `make run` and `make serve` use, wherever the command runs from.
const defaultFile = resolve(fileURLToPath(import.meta.url), '../../.data/api.sqlite');
const [file = defaultFile, contentOrigin = 'http://localhost:4300'] = process.argv.slice(2);
const scratch = await mkdtemp(join(tmpdir(), 'lumenleaf-seed-'));
try {
  const db = openDatabase(file);
  const store = AttemptFiles.open(db);
  seedDemoData(db, await writeSampleLibrary(scratch), contentOrigin, { store, offlinePdf: await demoOfflinePdf() });
  db.close();
  console.log(`seeded ${file}`);
} finally {
  await rm(scratch, { recursive: true, force: true });
}
