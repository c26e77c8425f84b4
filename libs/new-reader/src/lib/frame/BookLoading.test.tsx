import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { BookLoading, loadingStage } from './BookLoading';

describe('the loading screen', () => {
  it.each([
    [undefined, 'Opening your book…', undefined],
    [0, 'Opening your book…', undefined],
    [37.4, 'Downloading…', 37],
    [99.6, 'Downloading…', 100],
    [100, 'Getting the pages ready…', undefined],
  ])('at progress %s says %s', (progress, text, percent) => {
    expect(loadingStage(progress)).toEqual({ text, ...(percent === undefined ? {} : { percent }) });
  });

  it('shows the cover over the letter card and keeps the card when the cover fails', () => {
    render(<BookLoading book={{ title: ' river atlas ', author: 'Mira Okafor', coverUrl: 'https://content.example/cover.png' }} progress={37} onCancel={() => {}} />);
    expect(screen.getByRole('heading', { name: 'river atlas' })).toBeInTheDocument();
    expect(screen.getByText('Mira Okafor')).toBeInTheDocument();
    const bar = screen.getByRole('progressbar', { name: 'Opening river atlas' });
    expect(bar).toHaveAttribute('aria-valuenow', '37');
    expect(bar).toHaveAttribute('aria-valuetext', '37%');
    expect(screen.getByText('Downloading… 37%')).toBeInTheDocument();
    const cover = screen.getByTestId('book-cover');
    expect(cover).toHaveTextContent('R');
    fireEvent.error(cover.querySelector('img')!);
    expect(cover.querySelector('img')).toBeNull();
    expect(cover).toHaveTextContent('R');
  });

  it('names the bar after no title and cancels through the button', () => {
    const onCancel = vi.fn();
    render(<BookLoading progress={0} onCancel={onCancel} />);
    const bar = screen.getByRole('progressbar', { name: 'Opening the book' });
    expect(bar).not.toHaveAttribute('aria-valuenow');
    expect(bar).toHaveAttribute('aria-valuetext', 'Opening your book…');
    expect(screen.getByTestId('book-cover')).toHaveTextContent('');
    fireEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(onCancel).toHaveBeenCalledOnce();
  });
});
