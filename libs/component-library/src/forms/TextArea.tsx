import * as React from 'react';
import { cx, Textarea } from '@lumenleaf/design-system';
import { autoCompleteOffAttributes } from './Input';

export interface TextAreaProps
  extends Omit<React.TextareaHTMLAttributes<HTMLTextAreaElement>, 'name' | 'id' | 'autoComplete'> {
  name: string;
  valid?: boolean;
  invalid?: boolean;
  size?: 'sm' | 'lg';
  rounded?: boolean;
  flush?: boolean;
  auto?: boolean;
  disableSpellcheck?: boolean;
  wrapOff?: boolean;
  autoCompleteOff?: boolean;
  /** A new key draws a new element, dropping what the browser kept of the old one (undo history). */
  elKey?: React.Key;
  innerRef?: React.Ref<HTMLTextAreaElement>;
}

export const TextArea = React.forwardRef<HTMLTextAreaElement, TextAreaProps>(function TextArea(
  {
    name,
    valid,
    invalid,
    size,
    rounded,
    flush,
    auto,
    disableSpellcheck,
    wrapOff,
    autoCompleteOff,
    elKey,
    innerRef,
    className,
    ...props
  },
  ref,
) {
  return (
    <Textarea
      key={elKey}
      ref={innerRef ?? ref}
      id={name}
      name={name}
      spellCheck={!disableSpellcheck}
      wrap={wrapOff ? 'off' : undefined}
      className={cx(
        'form-control p-3',
        size && `form-control-${size}`,
        rounded && 'form-control-rounded',
        flush && 'form-control-flush',
        auto && 'form-control-auto',
        valid && 'is-valid',
        invalid && 'is-invalid',
        className,
      )}
      {...(autoCompleteOff ? autoCompleteOffAttributes : {})}
      {...props}
    />
  );
});
