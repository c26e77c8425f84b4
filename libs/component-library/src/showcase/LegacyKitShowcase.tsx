// A development page that draws the legacy kit's main components, for the eye in a browser and for the
// page tests. It is not part of the product's screens.
import * as React from 'react';
import {
  Button,
  ButtonWithConfirmation,
  Card,
  CardBody,
  CardText,
  CardTitle,
  FileCard,
  LoadingIcon,
  Modal,
  ModalBody,
  ModalFooter,
  ModalHeader,
  ModalTitle,
  NavBar,
  Nav,
  NavItem,
  NavLink,
  Select,
  Toast,
} from '../index';

const legacyVariants = ['primary', 'secondary', 'danger', 'light', 'link'] as const;

export function LegacyKitShowcase() {
  const [modalOpen, setModalOpen] = React.useState(false);
  const [toastShown, setToastShown] = React.useState(false);
  const toggle = () => setModalOpen((open) => !open);
  return (
    <div className="lmf-flex lmf-flex-col lmf-gap-6 lmf-p-8" data-testid="legacy-kit-showcase">
      <h2>Legacy kit</h2>
      <NavBar>
        <Nav className="lmf-flex-row lmf-gap-3">
          <NavItem>
            <NavLink href="#" active>
              Library
            </NavLink>
          </NavItem>
          <NavItem>
            <NavLink href="#">Reader</NavLink>
          </NavItem>
        </Nav>
      </NavBar>
      <div className="lmf-flex lmf-flex-wrap lmf-gap-2">
        {legacyVariants.map((variant) => (
          <Button key={variant} variant={variant}>
            {variant}
          </Button>
        ))}
        <Button variant="danger" outline>
          outline
        </Button>
        <ButtonWithConfirmation title="Delete" message="Delete this note?" confirmVariant="danger" />
      </div>
      <Card className="lmf-max-w-md">
        <CardBody>
          <CardTitle>Card</CardTitle>
          <CardText muted>In the old class vocabulary.</CardText>
          <Select
            aria-label="Sort"
            options={[
              { label: 'Newest', value: 'new' },
              { label: 'Title', value: 'title' },
            ]}
          />
        </CardBody>
      </Card>
      <FileCard fileName="map.png" fileType="image/png" fileSize="12 KB" fileUploader="Ms Lee" created="2024-03-01" />
      <div className="lmf-relative lmf-h-32 lmf-w-32">
        <LoadingIcon loading size="sm" />
      </div>
      <div className="lmf-flex lmf-gap-2">
        <Button onClick={toggle}>Open modal</Button>
        <Button variant="secondary" onClick={() => setToastShown(true)}>
          Show toast
        </Button>
      </div>
      <Modal isOpen={modalOpen} toggle={toggle}>
        <ModalHeader>
          <ModalTitle>Modal</ModalTitle>
        </ModalHeader>
        <ModalBody>Drawn into the modal root with a backdrop.</ModalBody>
        <ModalFooter>
          <Button variant="light" onClick={toggle}>
            Close
          </Button>
        </ModalFooter>
      </Modal>
      {toastShown && (
        <Toast title="Saved" message="The note was saved." variant="primary" timeout={3000} onTimeout={() => setToastShown(false)} onClose={() => setToastShown(false)} />
      )}
    </div>
  );
}
