import * as React from 'react';
import { cx } from '@lumenleaf/design-system';
import { legacyVariants, type LegacyVariant } from '../variants';

export interface RadioButtonProps {
  name?: string;
  value?: string;
  checked?: boolean;
  onClick?: React.MouseEventHandler<HTMLInputElement>;
  variant?: LegacyVariant;
  outline?: boolean;
  size?: 'sm' | 'lg';
  rounded?: boolean;
  active?: boolean;
  disabled?: boolean;
  block?: boolean;
  className?: string;
  children?: React.ReactNode;
}

/** A radio input drawn as a button of the old style sheet. */
export function RadioButton({
  name,
  value,
  checked,
  onClick,
  variant = 'primary',
  outline,
  size,
  rounded,
  active,
  disabled,
  block,
  className,
  children,
}: RadioButtonProps) {
  const colour = legacyVariants.includes(variant) ? (outline ? `btn-outline-${variant}` : `btn-${variant}`) : undefined;
  return (
    <label
      className={cx(
        'btn',
        colour,
        size && `btn-${size}`,
        rounded && 'btn-rounded-circle',
        (active || checked) && 'active',
        disabled && 'disabled',
        block && 'btn-block',
        className,
      )}
    >
      <input
        type="radio"
        className="lmf-sr-only"
        name={name}
        value={value}
        checked={checked}
        onClick={onClick}
        disabled={disabled}
        readOnly
      />
      {children}
    </label>
  );
}
