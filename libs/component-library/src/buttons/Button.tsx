import * as React from 'react';
import { Link } from 'react-router-dom';
import { Button as DesignSystemButton, cn } from '@lumenleaf/design-system';
import { designSystemButtonLook, type LegacyButtonSize } from './button-mapping';

export interface ButtonProps {
  variant?: string;
  outline?: boolean;
  size?: LegacyButtonSize;
  icon?: boolean;
  rounded?: boolean;
  block?: boolean;
  active?: boolean;
  disabled?: boolean;
  title?: string;
  'aria-label'?: string;
  id?: string;
  submit?: boolean;
  /** A route of the app: the button is a router link. */
  to?: string;
  /** An address: the button is an anchor. */
  href?: string;
  download?: string | boolean;
  style?: React.CSSProperties;
  className?: string;
  children?: React.ReactNode;
  onClick?: React.MouseEventHandler<HTMLButtonElement>;
  onMouseEnter?: React.MouseEventHandler<HTMLButtonElement>;
  onMouseLeave?: React.MouseEventHandler<HTMLButtonElement>;
}

/** The old call sites' button, drawn by the design-system button. */
export const Button = React.forwardRef<HTMLElement, ButtonProps>(function Button(
  {
    variant,
    outline,
    size,
    icon,
    rounded,
    block,
    active,
    submit,
    to,
    href,
    download,
    className,
    children,
    onClick,
    onMouseEnter,
    onMouseLeave,
    ...rest
  },
  ref,
) {
  const look = designSystemButtonLook({ variant, outline, icon, size });
  const classes = cn(block && 'lmf-w-full', rounded && 'lmf-rounded-full', active && 'lmf-active', className);
  const shared = { variant: look.variant, size: look.size, className: classes };

  if (href !== undefined) {
    return (
      <DesignSystemButton asChild {...shared}>
        <a
          ref={ref as React.Ref<HTMLAnchorElement>}
          href={href}
          download={download}
          id={rest.id}
          title={rest.title}
          aria-label={rest['aria-label']}
          style={rest.style}
        >
          {children}
        </a>
      </DesignSystemButton>
    );
  }
  if (to !== undefined) {
    return (
      <DesignSystemButton asChild {...shared}>
        <Link
          ref={ref as React.Ref<HTMLAnchorElement>}
          to={to}
          id={rest.id}
          title={rest.title}
          aria-label={rest['aria-label']}
          style={rest.style}
        >
          {children}
        </Link>
      </DesignSystemButton>
    );
  }
  return (
    <DesignSystemButton
      ref={ref as React.Ref<HTMLButtonElement>}
      type={submit ? 'submit' : 'button'}
      onClick={onClick}
      onMouseEnter={onMouseEnter}
      onMouseLeave={onMouseLeave}
      {...shared}
      {...rest}
    >
      {children}
    </DesignSystemButton>
  );
});
