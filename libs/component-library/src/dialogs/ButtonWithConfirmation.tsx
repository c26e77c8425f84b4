import * as React from 'react';
import { Button } from '../buttons/Button';
import { Modal } from './Modal';
import { ModalBody, ModalFooter, ModalHeader } from './ModalParts';
import { ModalWithButton, type ModalComponentProps } from './ModalWithButton';

export interface ButtonWithConfirmationProps {
  title?: React.ReactNode;
  message?: React.ReactNode;
  confirmText?: string;
  cancelText?: string;
  cancelVariant?: string;
  confirmVariant?: string;
  onConfirm?: () => void;
  onCancel?: () => void;
  onToggleExtra?: (event?: React.MouseEvent) => void;
  /** The button that asks; a button reading the title when not given. */
  renderButton?: () => React.ReactElement<{ onClick?: (event: React.MouseEvent) => void }>;
  buttonTooltip?: React.ReactNode;
}

export function ButtonWithConfirmation({
  title,
  message,
  confirmText = 'Confirm',
  cancelText = 'Cancel',
  cancelVariant = 'light',
  confirmVariant = 'primary',
  onConfirm,
  onCancel,
  onToggleExtra,
  renderButton,
  buttonTooltip,
}: ButtonWithConfirmationProps) {
  // One component type for the dialog's life, reading the latest texts and handlers, so that a re-render of
  // the caller never remounts an open dialog.
  const latest = React.useRef({ title, message, confirmText, cancelText, cancelVariant, confirmVariant, onConfirm, onCancel });
  latest.current = { title, message, confirmText, cancelText, cancelVariant, confirmVariant, onConfirm, onCancel };
  const [Confirmation] = React.useState(() => function Confirmation({ isOpen, toggle }: ModalComponentProps) {
    const props = latest.current;
    return (
      <Modal isOpen={isOpen} toggle={toggle} size="sm" contentClassName="border border-danger">
        <ModalHeader>
          <span className="lmf-font-bold">{props.title}</span>
        </ModalHeader>
        <ModalBody>
          <p>{props.message}</p>
        </ModalBody>
        <ModalFooter>
          <Button
            variant={props.cancelVariant}
            className="lmf-text-xs sm:lmf-text-sm"
            onClick={() => {
              toggle();
              props.onCancel?.();
            }}
          >
            {props.cancelText}
          </Button>
          <Button
            variant={props.confirmVariant}
            className="lmf-text-xs sm:lmf-text-sm"
            onClick={() => {
              toggle();
              props.onConfirm?.();
            }}
          >
            {props.confirmText}
          </Button>
        </ModalFooter>
      </Modal>
    );
  });

  return (
    <ModalWithButton
      buttonComponent={renderButton ? renderButton() : <Button>{title}</Button>}
      ModalComponent={Confirmation}
      onToggleExtra={onToggleExtra}
      buttonTooltip={buttonTooltip}
    />
  );
}
