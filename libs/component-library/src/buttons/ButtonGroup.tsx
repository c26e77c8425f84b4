import * as React from 'react';
import { cx } from '@lumenleaf/design-system';

export interface ButtonGroupProps extends React.HTMLAttributes<HTMLDivElement> {
  toggle?: boolean;
  block?: boolean;
}

export function ButtonGroup({ toggle, block, className, ...props }: ButtonGroupProps) {
  return (
    <div
      role="group"
      className={cx('btn-group', toggle && 'btn-group-toggle', block && 'btn-block', className)}
      {...props}
    />
  );
}
