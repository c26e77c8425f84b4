import { act, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createAppStore } from '@lumenleaf/state';
import { Provider } from 'react-redux';
import { AppUpdater, UpdatePrompt } from './AppUpdater';
import type { UpdateInfo, UpdateProgress } from './updateRules';
import type { UpdaterShell } from './updaterShell';

const offer: UpdateInfo = {
  available: true,
  version: '6.2.0',
  current_version: '6.1.14',
  notes: 'Faster search.\nFewer crashes.',
  pub_date: null,
  mandatory: false,
};

function shellOffering(info: UpdateInfo) {
  let onProgress: ((p: UpdateProgress) => void) | undefined;
  let settle: { resolve: () => void; reject: (reason: unknown) => void } | undefined;
  const shell: UpdaterShell = {
    check: vi.fn(async () => info),
    downloadAndInstall: vi.fn(() => new Promise<void>((resolve, reject) => (settle = { resolve, reject }))),
    onProgress: vi.fn(async (handler) => {
      onProgress = handler;
      return () => {};
    }),
  };
  return { shell, progress: (p: UpdateProgress) => onProgress?.(p), reject: (r: unknown) => settle?.reject(r) };
}

async function openPrompt(info: UpdateInfo) {
  const fake = shellOffering(info);
  render(<UpdatePrompt accessToken={null} shell={fake.shell} />);
  await act(async () => {
    await vi.advanceTimersByTimeAsync(10_000);
  });
  return fake;
}

beforeEach(() => {
  vi.useFakeTimers({ shouldAdvanceTime: true });
});
afterEach(() => {
  vi.useRealTimers();
});

describe('the update prompt', () => {
  it('offers the release with its notes, and puts it aside on Later', async () => {
    await openPrompt(offer);
    expect(screen.getByRole('dialog', { name: 'Update available' })).toBeInTheDocument();
    expect(screen.getByText('Version 6.2.0 is available — you have 6.1.14.')).toBeInTheDocument();
    expect(screen.getByTestId('update-notes')).toHaveTextContent('Faster search. Fewer crashes.');
    await userEvent.click(screen.getByRole('button', { name: 'Later' }));
    expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
  });

  it('cannot put a required update aside', async () => {
    await openPrompt({ ...offer, mandatory: true });
    expect(screen.getByRole('dialog', { name: 'Update required' })).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Later' })).not.toBeInTheDocument();
    await userEvent.keyboard('{Escape}');
    await userEvent.click(screen.getByRole('button', { name: 'Close' })); // the corner control
    expect(screen.getByRole('dialog')).toBeInTheDocument();
  });

  it('shows the download, then the failure with Try again', async () => {
    const fake = await openPrompt(offer);
    await userEvent.click(screen.getByRole('button', { name: 'Install now' }));
    expect(screen.getByText('Downloading…')).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Install now' })).not.toBeInTheDocument();
    await act(async () => fake.progress({ downloaded: 5_767_168, total: 11_534_336, percentage: 50 }));
    expect(screen.getByText('Downloading… 5.5 MB of 11.0 MB')).toBeInTheDocument();
    await userEvent.keyboard('{Escape}');
    expect(screen.getByRole('dialog')).toBeInTheDocument();
    await act(async () => fake.reject('Update signature verification failed'));
    expect(screen.getByRole('alert')).toHaveTextContent(
      'The update could not be installed: Update signature verification failed',
    );
    await userEvent.click(screen.getByRole('button', { name: 'Try again' }));
    expect(fake.shell.downloadAndInstall).toHaveBeenCalledTimes(2);
  });

  it('renders nothing outside the shell', () => {
    const { store } = createAppStore();
    const { container } = render(
      <Provider store={store}>
        <AppUpdater />
      </Provider>,
    );
    expect(container).toBeEmptyDOMElement();
  });
});
