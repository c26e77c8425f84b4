import * as React from 'react';
import { OverlayTrigger, Tooltip } from 'react-bootstrap';

export interface ModalComponentProps {
  isOpen: boolean;
  toggle: () => void;
}

export interface ModalWithButtonProps {
  /** The trigger; its press is replaced by the modal's toggle. */
  buttonComponent: React.ReactElement<{ onClick?: (event: React.MouseEvent) => void }>;
  ModalComponent: React.ComponentType<ModalComponentProps>;
  /** Called with the press before the modal opens or closes. */
  onToggleExtra?: (event?: React.MouseEvent) => void;
  modalKey?: React.Key;
  buttonTooltip?: React.ReactNode;
}

export function ModalWithButton({ buttonComponent, ModalComponent, onToggleExtra, modalKey, buttonTooltip }: ModalWithButtonProps) {
  const [isOpen, setIsOpen] = React.useState(false);
  const toggle = (event?: React.MouseEvent) => {
    onToggleExtra?.(event);
    setIsOpen((open) => !open);
  };
  const button = React.cloneElement(buttonComponent, { onClick: toggle });
  return (
    <>
      {buttonTooltip ? (
        <OverlayTrigger placement="bottom" overlay={<Tooltip>{buttonTooltip}</Tooltip>}>
          {button}
        </OverlayTrigger>
      ) : (
        button
      )}
      <ModalComponent key={modalKey} isOpen={isOpen} toggle={() => toggle()} />
    </>
  );
}
