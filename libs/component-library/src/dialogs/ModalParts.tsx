import * as React from 'react';
import { cx } from '@lumenleaf/design-system';

interface PartProps extends React.HTMLAttributes<HTMLDivElement> {
  /** Handed down by the modal. */
  toggle?: () => void;
}

export interface ModalHeaderProps extends PartProps {
  /** Drawn in place of the "×" close button. */
  close?: React.ReactNode;
}

export function ModalHeader({ toggle, close, className, children, ...props }: ModalHeaderProps) {
  return (
    <div className={cx('modal-header lmf-p-4', className)} {...props}>
      {children}
      {toggle &&
        (close ?? (
          <button type="button" className="close" aria-label="Close" onClick={toggle}>
            <span aria-hidden="true">×</span>
          </button>
        ))}
    </div>
  );
}

export function ModalBody({ toggle: _toggle, className, ...props }: PartProps) {
  return <div className={cx('modal-body lmf-relative lmf-z-[3000] lmf-p-4', className)} {...props} />;
}

export function ModalFooter({ toggle: _toggle, className, ...props }: PartProps) {
  return <div className={cx('modal-footer', className)} {...props} />;
}

export function ModalTitle({ className, ...props }: React.HTMLAttributes<HTMLHeadingElement>) {
  return <h4 className={cx('modal-title', className)} {...props} />;
}

export function ModalCard({ toggle: _toggle, className, ...props }: PartProps) {
  return <div className={cx('modal-card card', className)} {...props} />;
}
