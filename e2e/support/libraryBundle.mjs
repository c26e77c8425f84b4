// A page library as the app's build compiles it, as one script that sets a global of its exports,
// for tests and benchmarks that put it into a page (Chromium with the shell double, the real shell).
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'vite';

const top = join(dirname(fileURLToPath(import.meta.url)), '../..');
const bundles = new Map();

/** The script that sets `window[name]` to the exports of `entry` (relative to the repository); built once per process. */
export function libraryBundle(entry, name) {
  const key = `${entry}\n${name}`;
  if (!bundles.has(key)) {
    bundles.set(
      key,
      build({
        configFile: false,
        logLevel: 'error',
        root: top,
        envPrefix: ['VITE_', 'LMF_'],
        // A library build leaves this to its user; React's code reads it.
        define: { 'process.env.NODE_ENV': JSON.stringify('production') },
        build: {
          write: false,
          minify: false,
          lib: { entry: join(top, entry), formats: ['iife'], name, fileName: name },
        },
      }).then((output) => {
        const [result] = Array.isArray(output) ? output : [output];
        const chunk = result.output.find((item) => item.type === 'chunk');
        if (!chunk?.code) throw new Error(`${entry} did not build`);
        return chunk.code;
      }),
    );
  }
  return bundles.get(key);
}
