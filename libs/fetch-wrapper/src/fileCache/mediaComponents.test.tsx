// @vitest-environment jsdom
import '@testing-library/jest-dom/vitest';
import { act, cleanup, render, renderHook, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFileCacheShell, type FileCacheShell } from '../testSupport/fileCacheShell';

// The player itself is the library's; what matters here is the address it is handed.
vi.mock('react-player', () => ({
  default: ({ url }: { url?: string }) => <div data-testid="player" data-url={url ?? ''} />,
}));

const { NativeImage } = await import('./NativeImage');
const { NativePlayer } = await import('./NativePlayer');
const { resolveNativeMediaUrl } = await import('./mediaUrls');
const { useIsBookCached } = await import('./useIsBookCached');
const { deleteBookCache } = await import('./bookCache');

let shell: FileCacheShell;
let made: string[];
let revoked: string[];

beforeEach(() => {
  for (const key of Object.keys(window)) if (key.startsWith('__lmf_')) delete (window as unknown as Record<string, unknown>)[key];
  shell = installFileCacheShell();
  made = [];
  revoked = [];
  URL.createObjectURL = () => {
    const url = `blob:test/${made.length}`;
    made.push(url);
    return url;
  };
  URL.revokeObjectURL = (url: string) => void revoked.push(url);
});
afterEach(() => {
  cleanup();
  shell.remove();
});

const cover = 'https://content.lumenleaf.example/lqs/thumbnail/river.png';

describe('NativeImage', () => {
  it('pulses while the cover resolves, then shows it from the cache', async () => {
    shell.serve(cover, new Uint8Array([1]));
    const { container } = render(<NativeImage src={cover} alt="River" className="tile" height={120} />);
    const placeholder = container.firstElementChild as HTMLElement;
    expect(placeholder).toHaveClass('lmf-animate-pulse', 'lmf-bg-gray-200', 'lmf-rounded', 'tile');
    expect(placeholder.style.height).toBe('120px');
    expect(placeholder.style.width).toBe('100%');
    const image = await screen.findByRole('img', { name: 'River' });
    expect(image.getAttribute('src')).toMatch(/^asset:\/\/localhost\/.*river\.png$/);
  });

  it('shows a cover seen before on the first frame', async () => {
    shell.cache('river.png', new Uint8Array([1]));
    await resolveNativeMediaUrl(cover, 'image/png');
    render(<NativeImage src={cover} alt="River" />);
    expect(screen.getByRole('img', { name: 'River' })).toHaveAttribute('src', expect.stringMatching(/^asset:/));
  });

  it('shows the error box when the cache cannot be asked', async () => {
    shell.remove();
    window.__LMF_SHELL__ = { invoke: () => Promise.reject('bridge down'), listen: async () => () => {} };
    render(<NativeImage src={cover} alt="River" />);
    expect(await screen.findByText('Failed to load image')).toBeInTheDocument();
    shell = installFileCacheShell();
  });

  it('shows bytes through an object URL that goes when the image goes', async () => {
    const { unmount } = render(<NativeImage src={new Uint8Array([1, 2])} alt="Drawn" />);
    expect(await screen.findByRole('img', { name: 'Drawn' })).toHaveAttribute('src', 'blob:test/0');
    unmount();
    expect(revoked).toEqual(['blob:test/0']);
  });
});

describe('NativePlayer', () => {
  it('plays bytes through an object URL released when the player goes', async () => {
    const { unmount } = render(<NativePlayer url={new Uint8Array([1, 2, 3])} controls />);
    await waitFor(() => expect(screen.getByTestId('player')).toHaveAttribute('data-url', 'blob:test/0'));
    unmount();
    expect(revoked).toEqual(['blob:test/0']);
  });

  it('plays a content-service file from the cache through the media server, and takes a list’s first source', async () => {
    const song = 'https://content.lumenleaf.example/lqs/bookbytes/song.mp3';
    shell.serve(song, new Uint8Array([1]));
    render(<NativePlayer url={[{ src: song }, 'https://elsewhere.example/b.mp3']} />);
    await waitFor(() => expect(screen.getByTestId('player').getAttribute('data-url')).toMatch(/^media:\/\/localhost\/.*song\.mp3$/));
  });
});

describe('useIsBookCached', () => {
  it('turns true on refresh once the book is downloaded, and false after its copy is removed', async () => {
    const book = 'https://content.lumenleaf.example/lqs/bookbytes/atlas.pdf';
    const { result } = renderHook(() => useIsBookCached(book));
    expect(result.current.isLoading).toBe(true);
    await waitFor(() => expect(result.current.isLoading).toBe(false));
    expect(result.current.isCached).toBe(false);

    shell.cache('atlas.pdf', new Uint8Array([1]));
    act(() => result.current.refresh());
    await waitFor(() => expect(result.current.isCached).toBe(true));

    await deleteBookCache(book);
    act(() => result.current.refresh());
    await waitFor(() => expect(result.current.isCached).toBe(false));
  });

  it('is neither loading nor cached without a URL', () => {
    const { result } = renderHook(() => useIsBookCached(undefined));
    expect(result.current).toMatchObject({ isCached: false, isLoading: false });
  });
});
