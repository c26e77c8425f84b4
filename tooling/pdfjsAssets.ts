// The PDF engine's data files beside the page: its WebAssembly decoders (JPEG 2000, JBIG2, ICC colour),
// the predefined CMaps that CJK text is set through, and the standard fonts for PDFs that do not carry
// theirs. The engine fetches each only when a book needs it, so they are files of the build under
// /pdfjs/ (and of the shell's page table), never part of a script. The reader names the same folders.
import { readdirSync, readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import type { Plugin } from 'vite';

const PDFJS_ASSET_FOLDERS = ['wasm', 'cmaps', 'standard_fonts'] as const;
const PREFIX = 'pdfjs';

function engineFolder(): string {
  return dirname(createRequire(import.meta.url).resolve('pdfjs-dist/package.json'));
}

function assetFiles(): Array<{ fileName: string; path: string }> {
  const root = engineFolder();
  return PDFJS_ASSET_FOLDERS.flatMap((folder) =>
    readdirSync(join(root, folder)).map((name) => ({ fileName: `${PREFIX}/${folder}/${name}`, path: join(root, folder, name) })),
  );
}

export function pdfjsAssets(): Plugin {
  return {
    name: 'lumenleaf-pdfjs-assets',
    configureServer(server) {
      const files = new Map(assetFiles().map(({ fileName, path }) => [`/${fileName}`, path]));
      server.middlewares.use((req, res, next) => {
        const path = files.get((req.url ?? '').split('?')[0]!);
        if (!path) return next();
        res.setHeader('Content-Type', path.endsWith('.wasm') ? 'application/wasm' : 'application/octet-stream');
        res.end(readFileSync(path));
      });
    },
    generateBundle() {
      for (const { fileName, path } of assetFiles()) this.emitFile({ type: 'asset', fileName, source: readFileSync(path) });
    },
  };
}
