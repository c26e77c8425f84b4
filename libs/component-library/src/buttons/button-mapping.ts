import type { ButtonSize, ButtonVariant } from '@lumenleaf/design-system';

export type LegacyButtonSize = 'sm' | 'lg';

export interface LegacyButtonLook {
  variant?: string;
  outline?: boolean;
  icon?: boolean;
  size?: LegacyButtonSize | string;
}

const variantMap: Record<string, ButtonVariant | null> = {
  primary: 'default',
  secondary: 'secondary',
  danger: 'destructive',
  light: 'ghost',
  link: 'link',
  none: null,
};

/** The design-system variant and size that draw an old call site's button. */
export function designSystemButtonLook({ variant = 'primary', outline, icon, size }: LegacyButtonLook): {
  variant: ButtonVariant | null;
  size: ButtonSize;
} {
  const mapped = outline ? 'outline' : variant in variantMap ? variantMap[variant]! : 'default';
  const mappedSize: ButtonSize = icon ? 'icon' : size === 'sm' ? 'sm' : size === 'lg' ? 'lg' : 'default';
  return { variant: mapped, size: mappedSize };
}
