// The kit's theme extension, for code that needs the legacy palette as values (canvas drawing, inline styles).
import type { Config } from 'tailwindcss';
import resolveConfig from 'tailwindcss/resolveConfig';
import designSystemPreset from '@lumenleaf/design-system/tailwind-preset';

export const extentions = {
  fontFamily: { sans: ['Montserrat', 'Lato', 'sans-serif'] },
  height: { screen: ['100vh', '100dvh'] },
  colors: {
    primary: {
      DEFAULT: '#0056A4',
      50: '#E6F3FF',
      100: '#C3E2FF',
      200: '#7BC0FF',
      300: '#349EFF',
      400: '#007BEB',
      500: '#0056A4',
      600: '#004E95',
      700: '#004685',
      800: '#003E76',
      900: '#003667',
      950: '#00325F',
    },
    secondary: '#00A9AA',
    oldPrimary: '#6e84a3',
    light: { DEFAULT: '#ffffff', 100: '#f9fbfd', 200: '#edf2f9', 300: '#e3ebf6', 400: '#d2ddec' },
    dark: '#12263f',
  },
};

/** The utility-class configuration resolved with the extension. */
export const tailwindConfig = resolveConfig({
  presets: [designSystemPreset],
  content: [],
  // The full-screen height lists a fallback first, which the theme's types do not foresee.
  theme: { extend: extentions as unknown as NonNullable<Config['theme']> },
});
