import { describe, expect, it, vi } from 'vitest';
import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import * as React from 'react';
import { MediaSourceTabs } from './MediaSourceTabs';

const many = Array.from({ length: 120 }, (_, index) => ({
  id: `i${index}`,
  title: `Clip ${index}`,
  authorName: 'Tessa Morgan',
  downloadURI: `https://files.example/clip-${index}.mp4`,
  updated: `2026-01-01T00:00:${String(index % 60).padStart(2, '0')}Z`,
}));

describe('the source chooser', () => {
  it('lists the newest 50 of 120 and says how to find the rest', async () => {
    render(<MediaSourceTabs url="" setUrl={vi.fn()} linkField={<input aria-label="Link" />} items={many} />);
    expect(screen.getByText('YouTube (Shorts too), Vimeo and other video sites, or a link to an audio or video file.')).toBeInTheDocument();
    await userEvent.click(screen.getByRole('tab', { name: 'My content' }));
    expect(screen.getAllByRole('button', { pressed: false })).toHaveLength(50);
    expect(screen.getByText('Showing the newest 50 of 120. Search to find the rest.')).toBeInTheDocument();
    await userEvent.type(screen.getByRole('searchbox'), 'nothing like it');
    expect(screen.getByText('Nothing matches your search.')).toBeInTheDocument();
  });

  it('opens on My content with the chosen item, and empties the address for something else', async () => {
    const setUrl = vi.fn();
    render(<MediaSourceTabs url={many[3]!.downloadURI} setUrl={setUrl} linkField={null} items={many} />);
    expect(screen.getByText('Chosen: Clip 3')).toBeInTheDocument();
    expect(screen.getByRole('tab', { name: 'My content' })).toHaveAttribute('aria-selected', 'true');
    await userEvent.click(screen.getByRole('button', { name: 'Choose something else' }));
    expect(setUrl).toHaveBeenCalledWith('');
  });

  it('reports a chosen file with its proposed title and the agreement', async () => {
    const onPendingUpload = vi.fn();
    const { container } = render(<MediaSourceTabs url="" setUrl={vi.fn()} linkField={null} items={[]} onPendingUpload={onPendingUpload} />);
    await userEvent.click(screen.getByRole('tab', { name: 'Upload' }));
    const input = container.querySelector<HTMLInputElement>('input[type="file"]')!;
    expect(input.accept).toContain('.webm');
    await userEvent.upload(input, new File(['x'], 'my_summer-trip.final.mov', { type: 'video/quicktime' }));
    expect(screen.getByRole('textbox', { name: 'Title' })).toHaveValue('my summer trip.final');
    await userEvent.click(screen.getByRole('checkbox'));
    expect(onPendingUpload).toHaveBeenLastCalledWith(expect.objectContaining({ title: 'my summer trip.final', agreed: true }));
    await userEvent.click(screen.getByRole('tab', { name: 'Link' }));
    expect(onPendingUpload).toHaveBeenLastCalledWith(undefined);
  });
});
