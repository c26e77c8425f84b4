// The Tailwind preset of the design system: the `lmf-` prefix, the theme tokens as colours and the
// animation plugin the overlays use. Apps list it under `presets` and add their own `content` globs.
import animate from 'tailwindcss-animate';

/** A colour read from a theme token that holds HSL components, with Tailwind's opacity modifier. */
const token = (name) => `hsl(var(--${name}) / <alpha-value>)`;

/** A token colour with its `-foreground` partner. */
const pair = (name) => ({ DEFAULT: token(name), foreground: token(`${name}-foreground`) });

/** @type {import('tailwindcss').Config} */
export default {
  prefix: 'lmf-',
  darkMode: ['class'],
  content: [],
  theme: {
    extend: {
      fontFamily: {
        sans: ['Lato', 'Avenir', 'Montserrat', 'Corbel', '"URW Gothic"', 'source-sans-pro', 'sans-serif'],
      },
      colors: {
        border: token('border'),
        input: token('input'),
        ring: token('ring'),
        background: token('background'),
        foreground: token('foreground'),
        primary: {
          ...pair('primary'),
          light: token('primary-light'),
          'light-foreground': token('primary-light-foreground'),
          dark: token('primary-dark'),
          'dark-foreground': token('primary-dark-foreground'),
        },
        secondary: {
          ...pair('secondary'),
          dark: token('secondary-dark'),
          'dark-foreground': token('secondary-dark-foreground'),
          darker: token('secondary-darker'),
          'darker-foreground': token('secondary-darker-foreground'),
        },
        accent: {
          ...pair('accent'),
          light: token('accent-light'),
          'light-foreground': token('accent-light-foreground'),
          dark: token('accent-dark'),
          'dark-foreground': token('accent-dark-foreground'),
        },
        muted: pair('muted'),
        popover: pair('popover'),
        card: pair('card'),
        destructive: pair('destructive'),
        success: pair('success'),
        info: pair('info'),
        warning: pair('warning'),
        light: pair('light'),
        dark: pair('dark'),
        white: pair('white'),
      },
      borderRadius: {
        lg: 'var(--radius)',
        md: 'calc(var(--radius) - 2px)',
        sm: 'calc(var(--radius) - 4px)',
      },
      keyframes: {
        'accordion-down': { from: { height: '0' }, to: { height: 'var(--radix-accordion-content-height)' } },
        'accordion-up': { from: { height: 'var(--radix-accordion-content-height)' }, to: { height: '0' } },
      },
      animation: {
        'accordion-down': 'accordion-down 0.2s ease-out',
        'accordion-up': 'accordion-up 0.2s ease-out',
      },
    },
  },
  plugins: [animate],
};
