// The request transport as the app's build compiles it, as one script that sets `window.lmfTransport`,
// for tests and benchmarks that put it into a page (Chromium with the shell double, the real shell).
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'vite';

const top = join(dirname(fileURLToPath(import.meta.url)), '../..');
let bundle;

/** Built once per process. */
export function transportBundle() {
  bundle ??= build({
    configFile: false,
    logLevel: 'error',
    root: top,
    envPrefix: ['VITE_', 'LMF_'],
    // A library build leaves this to its user; React's code reads it.
    define: { 'process.env.NODE_ENV': JSON.stringify('production') },
    build: {
      write: false,
      minify: false,
      lib: { entry: join(top, 'libs/fetch-wrapper/src/index.ts'), formats: ['iife'], name: 'lmfTransport', fileName: 'transport' },
    },
  }).then((output) => {
    const [result] = Array.isArray(output) ? output : [output];
    const chunk = result.output.find((item) => item.type === 'chunk');
    if (!chunk?.code) throw new Error('The transport did not build');
    return chunk.code;
  });
  return bundle;
}
