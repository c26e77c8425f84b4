// Lint for every workspace: one flat config at the root, so a new library is covered the moment its
// files exist. Rules that need type information stay off: `npm run typecheck` does that work, once.
import js from '@eslint/js';
import reactHooks from 'eslint-plugin-react-hooks';
import globals from 'globals';
import tseslint from 'typescript-eslint';

export default tseslint.config(
  {
    ignores: [
      '**/node_modules/**',
      '**/dist/**',
      'build/**',
      'shell/**',
      '**/coverage/**',
      '**/test-results/**',
      '**/playwright-report/**',
      'servers/.data/**',
    ],
  },
  js.configs.recommended,
  ...tseslint.configs.recommended,
  {
    files: ['**/*.{ts,tsx,js,mjs,cjs}'],
    languageOptions: { globals: { ...globals.browser, ...globals.node } },
    plugins: { 'react-hooks': reactHooks },
    rules: {
      ...reactHooks.configs.recommended.rules,
      '@typescript-eslint/no-unused-vars': ['error', { argsIgnorePattern: '^_', varsIgnorePattern: '^_' }],
      '@typescript-eslint/consistent-type-imports': ['error', { fixStyle: 'inline-type-imports' }],
      eqeqeq: ['error', 'always', { null: 'ignore' }],
    },
  },
  {
    // The page's schemas take zod's `z` from @lumenleaf/data, which sets zod up before any schema exists.
    files: ['libs/**', 'apps/**'],
    ignores: ['libs/data/src/zod.ts'],
    rules: {
      '@typescript-eslint/no-restricted-imports': [
        'error',
        {
          paths: [{ name: 'zod', message: "Import z from '@lumenleaf/data' (or './zod' inside it).", allowTypeImports: true }],
          patterns: [{ group: ['zod/*'], message: "Import z from '@lumenleaf/data' (or './zod' inside it).", allowTypeImports: true }],
        },
      ],
    },
  },
  {
    // Playwright fixtures call `use`, which is no React hook; the servers have no React at all.
    files: ['e2e/**', 'servers/**'],
    rules: { 'react-hooks/rules-of-hooks': 'off', 'react-hooks/exhaustive-deps': 'off' },
  },
);
