// The design system: styled components over accessible headless primitives, with the theme tokens.
//
// Styles. The components carry Tailwind classes with the prefix `lmf-`; an app builds them with PostCSS:
//
//   // tailwind.config.js of the app
//   import preset from '@lumenleaf/design-system/tailwind-preset';
//   export default {
//     presets: [preset],
//     content: ['./index.html', './src/**/*.{ts,tsx}', '../../libs/*/src/**/*.{ts,tsx}'],
//   };
//   // postcss.config.js of the app
//   export default { plugins: { tailwindcss: {} } };
//   // the app's entry
//   import '@lumenleaf/design-system/styles.css';
//
// The sheet defines the tokens on the document root (`.dark` switches to the dark set); containers of
// design-system content carry the class pair `lumenleaf-ui lumenleaf-ui-reset`. `cn` resolves conflicts
// between `lmf-` utilities, so a caller's `className` wins over a component's own classes.
export { cn, cx, type ClassValue } from './lib/utils';

export * from './components/accordion';
export * from './components/alert';
export * from './components/alert-dialog';
export * from './components/badge';
export * from './components/button';
export * from './components/button-group';
export * from './components/calendar';
export * from './components/card';
export * from './components/carousel';
export * from './components/choice';
export * from './components/collapsible';
export * from './components/data-table';
export {
  Dialog,
  DialogClose,
  DialogContent,
  DialogDescription,
  DialogFooter,
  DialogHeader,
  DialogOverlay,
  DialogPortal,
  DialogTitle,
  DialogTrigger,
  type DialogContentProps,
} from './components/dialog';
export * from './components/dropdown-menu';
export * from './components/form';
export * from './components/input';
export * from './components/menubar';
export * from './components/pagination';
export * from './components/popover';
export * from './components/progress';
export * from './components/select';
export * from './components/sheet';
export * from './components/table';
export * from './components/tabs';
export * from './components/toaster';
export * from './components/toggle';
export * from './components/toggle-group';
export * from './components/tooltip';
export * from './components/typography';
