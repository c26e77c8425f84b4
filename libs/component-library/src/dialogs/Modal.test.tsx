import { fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { advance, nextFrame, useFrameTimers } from '../test/timers';
import { Modal, type ModalProps } from './Modal';
import { ModalBody, ModalHeader } from './ModalParts';

const dialog = () => document.querySelector('#modal-root .modal') as HTMLElement | null;

function renderModal(props: ModalProps) {
  const view = render(
    <Modal {...props}>
      <ModalHeader>Title</ModalHeader>
      <ModalBody>Body</ModalBody>
    </Modal>,
  );
  return { ...view, update: (next: ModalProps) => view.rerender(<Modal {...props} {...next} />) };
}

describe('Modal', () => {
  beforeEach(useFrameTimers);
  afterEach(() => vi.useRealTimers());

  it('shows two frames after opening and leaves one frame plus 150 ms after closing', () => {
    const { update } = renderModal({ isOpen: true });
    expect(dialog()).not.toBeNull();
    expect(dialog()).not.toHaveClass('show');
    expect(document.body).toHaveClass('modal-open');
    nextFrame();
    expect(dialog()).not.toHaveClass('show');
    nextFrame();
    expect(dialog()).toHaveClass('modal fade show');
    expect(document.getElementById('modal-backdrop')).toHaveClass('modal-backdrop fade show');

    update({ isOpen: false });
    expect(dialog()).not.toHaveClass('show');
    nextFrame();
    advance(149);
    expect(dialog()).not.toBeNull();
    expect(document.body).toHaveClass('modal-open');
    advance(1);
    expect(dialog()).toBeNull();
    expect(document.body).not.toHaveClass('modal-open');
    expect(document.body.style.paddingRight).toBe('0px');
  });

  it('without fade shows at once and leaves at once', () => {
    const { update } = renderModal({ isOpen: true, fade: false });
    expect(dialog()).toHaveClass('show');
    update({ isOpen: false, fade: false });
    expect(dialog()).toBeNull();
    expect(document.body).not.toHaveClass('modal-open');
  });

  it('makes room for the scrollbar only when the body scrolls', () => {
    const scrollHeight = vi.spyOn(document.body, 'scrollHeight', 'get').mockReturnValue(window.innerHeight + 1);
    const first = renderModal({ isOpen: true });
    expect(document.body.style.paddingRight).toBe('17px');
    first.unmount();
    expect(document.body.style.paddingRight).toBe('0px');
    scrollHeight.mockReturnValue(window.innerHeight);
    renderModal({ isOpen: true });
    expect(document.body.style.paddingRight).toBe('0px');
  });

  it('keeps modal-open while a second modal is still open', () => {
    const first = renderModal({ isOpen: true });
    const second = renderModal({ isOpen: true });
    first.update({ isOpen: false });
    advance(200);
    expect(document.querySelectorAll('#modal-root .modal')).toHaveLength(1);
    expect(document.body).toHaveClass('modal-open');
    second.update({ isOpen: false });
    advance(200);
    expect(document.body).not.toHaveClass('modal-open');
  });

  it.each([
    { backdrop: true, closesOnOutsideClick: true },
    { backdrop: 'static' as const, closesOnOutsideClick: false },
  ])('with backdrop $backdrop an outside click closes: $closesOnOutsideClick; Escape always does', ({ backdrop, closesOnOutsideClick }) => {
    const toggle = vi.fn();
    renderModal({ isOpen: true, toggle, backdrop });
    fireEvent.click(screen.getByText('Body'));
    expect(toggle).not.toHaveBeenCalled();
    fireEvent.click(dialog()!);
    expect(toggle).toHaveBeenCalledTimes(closesOnOutsideClick ? 1 : 0);
    fireEvent.keyDown(document.body, { key: 'Escape' });
    expect(toggle).toHaveBeenCalledTimes(closesOnOutsideClick ? 2 : 1);
  });

  it('hands its toggle to the header, which draws the close button', () => {
    const toggle = vi.fn();
    renderModal({ isOpen: true, toggle, keyboard: false });
    fireEvent.click(screen.getByRole('button', { name: 'Close' }));
    expect(toggle).toHaveBeenCalledOnce();
    fireEvent.keyDown(document.body, { key: 'Escape' });
    expect(toggle).toHaveBeenCalledOnce();
  });
});
