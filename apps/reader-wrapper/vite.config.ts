import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';
import { latoFonts } from '../../tooling/latoFonts';
import { noInlineScripts } from './vite/inlineScripts';
import { pdfjsAssets } from '../../tooling/pdfjsAssets';

// The build lands in dist/, which the native shell compresses into its page table.
export default defineConfig({
  plugins: [react(), latoFonts(), pdfjsAssets(), noInlineScripts()],
  base: '/',
  // Build settings of the page are LMF_* variables (see buildSetting in @lumenleaf/common).
  envPrefix: ['VITE_', 'LMF_'],
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    sourcemap: false,
    // The YouTube embed page is a page of its own, with its script a file of the build like the app's.
    rollupOptions: { input: { main: 'index.html', youtube: 'embed/youtube.html' } },
  },
  server: { port: 4200, strictPort: true },
});
