import * as React from 'react';
import { cx, Input as DesignSystemInput } from '@lumenleaf/design-system';

export interface InputProps
  extends Omit<React.InputHTMLAttributes<HTMLInputElement>, 'name' | 'id' | 'autoComplete'> {
  /** Also the element's id. */
  name: string;
  valid?: boolean;
  invalid?: boolean;
  /** Turns auto-complete off and tells password managers to leave the field alone. */
  autoCompleteOff?: boolean;
  innerRef?: React.Ref<HTMLInputElement>;
}

/** Attributes that keep browsers and password managers from filling a field. */
export const autoCompleteOffAttributes = {
  autoComplete: 'off',
  'data-lpignore': 'true',
  'data-form-type': 'other',
} as const;

export const Input = React.forwardRef<HTMLInputElement, InputProps>(function Input(
  { name, type = 'text', valid, invalid, autoCompleteOff, innerRef, className, ...props },
  ref,
) {
  return (
    <DesignSystemInput
      ref={innerRef ?? ref}
      id={name}
      name={name}
      type={type}
      className={cx(valid && 'is-valid', invalid && 'is-invalid', className)}
      {...(autoCompleteOff ? autoCompleteOffAttributes : {})}
      {...props}
    />
  );
});
