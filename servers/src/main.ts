// One command for every local server:  npm run start -w @lumenleaf/servers -- [options]
//   --fixed-ports         the default ports (content 4300, api 4301, control 4309, page 4200)
//   --port NAME=PORT      one service's port (0: a free one); may be repeated
//   --db FILE             SQLite file of the REST stand-in (default: in memory)
//   --reseed              put the demo data back into an existing database
//   --content-dir DIR     where the sample files are written (default: a temporary folder)
//   --page DIR            also serve the built page from DIR
//   --ready-file FILE     write the services' URLs there as JSON once all of them listen
//   --tls-cert FILE --tls-key FILE
//                         also serve the content service over https (port name content-tls)
// It prints one line "lumenleaf servers ready {json of URLs}" and runs until SIGINT or SIGTERM.
import { writeFileSync } from 'node:fs';
import { parseArgs } from 'node:util';
import { startServers } from './start';

const { values } = parseArgs({
  options: {
    'fixed-ports': { type: 'boolean', default: false },
    port: { type: 'string', multiple: true, default: [] },
    db: { type: 'string' },
    reseed: { type: 'boolean', default: false },
    'content-dir': { type: 'string' },
    page: { type: 'string' },
    'ready-file': { type: 'string' },
    'tls-cert': { type: 'string' },
    'tls-key': { type: 'string' },
  },
});

const ports: Record<string, number> = {};
for (const entry of values.port ?? []) {
  const [name, port] = entry.split('=');
  if (!name || port === undefined || !/^\d+$/.test(port)) throw new Error(`--port takes NAME=PORT, not ${entry}`);
  ports[name] = Number(port);
}

function tlsFiles() {
  const [certFile, keyFile] = [values['tls-cert'], values['tls-key']];
  if (!certFile !== !keyFile) throw new Error('--tls-cert and --tls-key go together');
  return certFile && keyFile ? { certFile, keyFile } : undefined;
}

const servers = await startServers({
  fixedPorts: values['fixed-ports'],
  ports,
  databasePath: values.db,
  reseed: values.reseed,
  contentDir: values['content-dir'],
  pageDir: values.page,
  tls: tlsFiles(),
});
if (values['ready-file']) writeFileSync(values['ready-file'], JSON.stringify(servers.urls));
console.log(`lumenleaf servers ready ${JSON.stringify(servers.urls)}`);

let stopping = false;
const stop = async () => {
  if (stopping) return;
  stopping = true;
  await servers.stop();
  process.exit(0);
};
process.on('SIGINT', stop);
process.on('SIGTERM', stop);
