// The old style sheet's colour vocabulary, shared by the toast and the radio button.

export const legacyVariants = ['primary', 'secondary', 'success', 'info', 'warning', 'danger', 'light', 'dark', 'white'] as const;

export type LegacyVariant = (typeof legacyVariants)[number];

/** Colour classes of the toast's header and body for each variant. */
export const variantClasses: Record<LegacyVariant, string> = {
  primary: 'bg-primary text-light',
  secondary: 'bg-secondary',
  success: 'bg-success text-light',
  info: 'bg-info text-dark',
  warning: 'bg-warning',
  danger: 'bg-danger text-white',
  light: 'bg-light',
  dark: 'bg-dark text-white',
  white: 'bg-white',
};
