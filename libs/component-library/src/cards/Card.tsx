import * as React from 'react';
import { Link } from 'react-router-dom';
import { cx } from '@lumenleaf/design-system';

export interface CardProps extends React.HTMLAttributes<HTMLDivElement> {
  /** A route of the app the whole card links to. */
  to?: string;
  /** An address the whole card links to. */
  href?: string;
}

export function Card({ to, href, className, ...props }: CardProps) {
  const card = <div className={cx('card', className)} {...props} />;
  if (to !== undefined) return <Link to={to}>{card}</Link>;
  if (href !== undefined) return <a href={href}>{card}</a>;
  return card;
}

export function CardBody({ className, ...props }: React.HTMLAttributes<HTMLDivElement>) {
  return <div className={cx('card-body', className)} {...props} />;
}

export function CardHeader({ autoMargin, className, ...props }: React.HTMLAttributes<HTMLDivElement> & { autoMargin?: boolean }) {
  return <div className={cx('card-header', autoMargin && 'mr-auto', className)} {...props} />;
}

export function CardText({
  muted,
  small,
  className,
  ...props
}: React.HTMLAttributes<HTMLParagraphElement> & { muted?: boolean; small?: boolean }) {
  return <p className={cx('card-text', muted && 'text-muted', small && 'small', className)} {...props} />;
}

export function CardTitle({ className, ...props }: React.HTMLAttributes<HTMLHeadingElement>) {
  return <h3 className={cx('card-title mb-0', className)} {...props} />;
}
