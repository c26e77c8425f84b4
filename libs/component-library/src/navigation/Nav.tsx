import * as React from 'react';
import { Link } from 'react-router-dom';
import { cx } from '@lumenleaf/design-system';

export interface NavBarProps extends React.HTMLAttributes<HTMLElement> {
  variant?: 'light' | 'dark';
  tabs?: boolean;
  pills?: boolean;
  vertical?: boolean;
  fixed?: 'left' | 'right' | 'top' | 'bottom';
  relative?: boolean;
  expand?: 'xs' | 'sm' | 'md' | 'lg' | 'xl';
  autoWidth?: boolean;
}

export function NavBar({
  variant = 'light',
  tabs,
  pills,
  vertical,
  fixed,
  relative,
  expand = 'md',
  autoWidth,
  className,
  children,
  ...props
}: NavBarProps) {
  return (
    <nav
      className={cx(
        'navbar',
        `navbar-${variant}`,
        tabs && 'nav-tabs',
        pills && 'nav-pills',
        vertical && 'navbar-vertical',
        fixed && `fixed-${fixed}`,
        relative && 'position-relative',
        `navbar-expand-${expand}`,
        autoWidth && 'w-auto',
        className,
      )}
      {...props}
    >
      {vertical ? <div className="lmf-w-full lmf-px-3">{children}</div> : children}
    </nav>
  );
}

export function Nav({ className, ...props }: React.HTMLAttributes<HTMLUListElement>) {
  return <ul className={cx('navbar-nav', className)} {...props} />;
}

export function NavItem({ className, ...props }: React.LiHTMLAttributes<HTMLLIElement>) {
  return <li className={cx('nav-item', className)} {...props} />;
}

export interface NavLinkProps extends React.AnchorHTMLAttributes<HTMLAnchorElement> {
  /** A route of the app: the link is a router link. */
  to?: string;
  active?: boolean;
  /** The link opens a sub-menu; each click flips it between expanded and collapsed. */
  dropdown?: boolean;
  expanded?: boolean;
}

export function NavLink({ to, active, dropdown, expanded = false, className, onClick, ...props }: NavLinkProps) {
  const [open, setOpen] = React.useState(expanded);
  const classes = cx('nav-link', active && 'active', dropdown && ['dropdown', open ? 'expanded' : 'collapsed'], className);
  const handleClick = (event: React.MouseEvent<HTMLAnchorElement>) => {
    if (dropdown) setOpen((was) => !was);
    onClick?.(event);
  };
  const state = dropdown ? { 'aria-expanded': open } : {};
  if (to !== undefined) return <Link to={to} className={classes} onClick={handleClick} {...state} {...props} />;
  return <a className={classes} onClick={handleClick} {...state} {...props} />;
}
