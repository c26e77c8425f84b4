import { afterEach, describe, expect, it, vi } from 'vitest';
import { openUrl } from './openUrl';

function installShell(invoke: (command: string, args?: Record<string, unknown>) => Promise<unknown>) {
  window.__LMF_SHELL__ = { invoke, listen: async () => () => {} };
}

afterEach(() => {
  delete window.__LMF_SHELL__;
  vi.restoreAllMocks();
});

describe('openUrl', () => {
  it.each(['https://example.org/help', 'http://example.org', 'mailto:office@riverbend.example', 'tel:+611234'])(
    'hands %s to the system opener',
    async (address) => {
      const invoke = vi.fn(async () => null);
      installShell(invoke);
      await openUrl(address);
      expect(invoke).toHaveBeenCalledWith('plugin:opener|open_url', { url: address });
    },
  );

  it.each(['file:///etc/passwd', 'javascript:alert(1)', 'smb://server/share', 'lumenleaf://read/c/b', 'not an address'])(
    'refuses %s without asking the shell',
    async (address) => {
      const invoke = vi.fn(async () => null);
      installShell(invoke);
      await expect(openUrl(address)).rejects.toThrow();
      expect(invoke).not.toHaveBeenCalled();
    },
  );

  it("fails with the opener's own text", async () => {
    installShell(async () => Promise.reject(new Error('Failed to open URL: no handler')));
    await expect(openUrl('https://example.org')).rejects.toThrow('Failed to open URL: no handler');
  });

  it('opens a new browser window outside the shell', async () => {
    const open = vi.spyOn(window, 'open').mockReturnValue(null);
    await openUrl('https://example.org');
    expect(open).toHaveBeenCalledWith('https://example.org', '_blank', 'noopener,noreferrer');
  });
});
