import * as React from 'react';
import { cx } from '@lumenleaf/design-system';

export type AvatarSize = 'xs' | 'sm' | 'md' | 'lg' | 'xl' | 'xxl';

export interface AvatarProps {
  src?: string;
  /** Shown when there is no image. */
  text?: React.ReactNode;
  size?: AvatarSize;
  rounded?: boolean;
  circle?: boolean;
  className?: string;
  onClick?: React.MouseEventHandler<HTMLDivElement>;
}

export function Avatar({ src, text, size = 'md', rounded = true, circle, className, onClick }: AvatarProps) {
  // An image stays hidden until it has loaded, so a broken address never shows the browser's broken icon.
  const [loaded, setLoaded] = React.useState(false);
  React.useEffect(() => setLoaded(false), [src]);
  const shape = cx(circle ? 'rounded-circle' : rounded && 'rounded');
  return (
    <div className={cx('avatar', size !== 'md' && `avatar-${size}`, className)} onClick={onClick}>
      {src ? (
        <img
          src={src}
          alt="avatar"
          className={cx('avatar-img', shape)}
          style={loaded ? undefined : { visibility: 'hidden' }}
          onLoad={() => setLoaded(true)}
          onError={() => setLoaded(false)}
        />
      ) : (
        <span className={cx('avatar-title', shape)}>{text}</span>
      )}
    </div>
  );
}
