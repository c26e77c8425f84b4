// Standalone build of the design system's sheet (`npm run build`), a check that every class compiles.
import preset from './tailwind.preset.js';

/** @type {import('tailwindcss').Config} */
export default {
  presets: [preset],
  content: ['./src/**/*.{ts,tsx}', '!./src/**/*.test.{ts,tsx}'],
};
