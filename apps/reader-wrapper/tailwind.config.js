// The page's Tailwind build: the design system's preset over the app's and every library's sources.
import preset from '@lumenleaf/design-system/tailwind-preset';

/** @type {import('tailwindcss').Config} */
export default {
  presets: [preset],
  content: ['./index.html', './src/**/*.{ts,tsx}', '../../libs/*/src/**/*.{ts,tsx}', '!../../libs/*/src/**/*.test.{ts,tsx}'],
};
