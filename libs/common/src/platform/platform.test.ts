import { afterEach, describe, expect, it, vi } from 'vitest';
import { isDesktopPlatform, isIOS, isNativeShell } from './platform';
import { provideTransport, verifyOnlineStatus } from './pageTransport';
import { testTransport } from './testTransport';

function inShell() {
  window.__LMF_SHELL__ = { invoke: async () => null, listen: async () => () => {} };
}

afterEach(() => {
  delete window.__LMF_SHELL__;
  delete window.__LMF_SETTINGS__;
  provideTransport(undefined);
  vi.restoreAllMocks();
});

describe('where the page runs', () => {
  it('knows the shell by its bridge object', () => {
    expect(isNativeShell()).toBe(false);
    inShell();
    expect(isNativeShell()).toBe(true);
  });

  it.each([
    ['the desktop shell', true, undefined, 'Linux x86_64', true, false],
    ['a plain browser', false, undefined, 'Linux x86_64', false, false],
    ['an iOS build', true, 'ios', 'Linux x86_64', false, true],
    ['an Android build', true, 'android', 'Linux x86_64', false, false],
    ['a browser on an iPad', true, undefined, 'iPad', false, true],
  ])('%s', (_case, shell, nativePlatform, platform, desktop, ios) => {
    if (shell) inShell();
    if (nativePlatform) window.__LMF_SETTINGS__ = { NATIVE_PLATFORM: nativePlatform };
    vi.spyOn(navigator, 'platform', 'get').mockReturnValue(platform);
    expect(isDesktopPlatform()).toBe(desktop);
    expect(isIOS()).toBe(ios);
  });
});

describe('verifyOnlineStatus', () => {
  it("asks the transport's probe inside the shell", async () => {
    inShell();
    const probe = vi.fn(async () => false);
    provideTransport(async () => testTransport({ verifyOnlineStatus: probe }));
    expect(await verifyOnlineStatus()).toBe(false);
    expect(probe).toHaveBeenCalledOnce();
  });

  it("takes the browser's flag outside the shell", async () => {
    const probe = vi.fn(async () => false);
    provideTransport(async () => testTransport({ verifyOnlineStatus: probe }));
    vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(true);
    expect(await verifyOnlineStatus()).toBe(true);
    expect(probe).not.toHaveBeenCalled();
  });
});
