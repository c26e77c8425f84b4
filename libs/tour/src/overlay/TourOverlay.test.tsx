import { fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { PlannedStep } from '../records';
import { TourOverlay } from './TourOverlay';

const planned = (title: string): PlannedStep => ({ key: `p:${title}`, pieceId: 'p', step: { id: title, title, body: `${title} body` } });

describe('the tour overlay', () => {
  beforeEach(() => {
    vi.stubGlobal('matchMedia', (query: string) => ({ matches: false, media: query, addEventListener() {}, removeEventListener() {} }));
  });
  afterEach(() => {
    vi.useRealTimers();
    vi.unstubAllGlobals();
  });

  it('shows a run of one card with no progress, no "End tour", and Done', () => {
    const onNext = vi.fn();
    render(<TourOverlay step={planned('Search')} index={0} count={1} ready onNext={onNext} onBack={() => {}} onClose={() => {}} />);
    const card = screen.getByRole('dialog');
    expect(card).toHaveAccessibleName('Step 1 of 1: Search');
    expect(card).toHaveAccessibleDescription('Search body');
    expect(screen.getAllByRole('button').map((button) => button.textContent || button.getAttribute('aria-label'))).toEqual(['End the tour', 'Done']);
    expect(screen.queryByText('1 of 1', { exact: true })).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Done' }));
    expect(onNext).toHaveBeenCalledOnce();
  });

  it.each([
    { name: 'in the middle of a run', index: 2, count: 5, detour: undefined, want: ['End the tour', 'End tour', 'Back', 'Next'], place: '3 of 5' },
    { name: 'on the last step of a detour with more of the tour after it', index: 2, count: 5, detour: { index: 1, count: 2, title: 'My clouds' }, want: ['End the tour', 'End tour', 'Back', 'Back to the tour'], place: '2 of 2' },
    { name: 'on the last step of a detour that ends the tour', index: 5, count: 5, detour: { index: 1, count: 2, title: 'My clouds' }, want: ['End the tour', 'Back', 'Done'], place: '2 of 2' },
  ])('offers the buttons of a card $name', ({ index, count, detour, want, place }) => {
    render(<TourOverlay step={planned('Wrap tiles')} index={index} count={count} detour={detour} ready onNext={() => {}} onBack={() => {}} onClose={() => {}} />);
    expect(screen.getAllByRole('button').map((button) => button.textContent || button.getAttribute('aria-label'))).toEqual(want);
    expect(screen.getByText(place, { exact: true })).toBeInTheDocument();
  });

  it('says "Just a moment…" after 1,200 ms of waiting, and then Escape anywhere ends the tour', async () => {
    vi.useFakeTimers();
    const onClose = vi.fn();
    render(<TourOverlay step={planned('Books')} index={0} count={3} ready={false} onNext={() => {}} onBack={() => {}} onClose={onClose} />);
    fireEvent.keyDown(document.body, { key: 'Escape' });
    expect(onClose).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1_199);
    expect(screen.queryByText('Just a moment…')).toBeNull();
    await vi.advanceTimersByTimeAsync(1);
    expect(screen.getByRole('status')).toHaveTextContent('Just a moment…');
    fireEvent.keyDown(document.body, { key: 'Escape' });
    expect(onClose).toHaveBeenCalledOnce();
  });
});
