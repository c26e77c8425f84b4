import * as React from 'react';
import { cx } from '@lumenleaf/design-system';

export function Form(props: React.FormHTMLAttributes<HTMLFormElement>) {
  return <form {...props} />;
}

export interface LabelProps extends React.LabelHTMLAttributes<HTMLLabelElement> {
  required?: boolean;
}

export function Label({ required, className, ...props }: LabelProps) {
  return <label className={cx('lmf-font-bold', required && 'required', className)} {...props} />;
}
