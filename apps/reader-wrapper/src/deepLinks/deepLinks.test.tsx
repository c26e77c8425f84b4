import { installShellDouble, removeShellDouble } from '@lumenleaf/shell-bridge/double';
import { act, render } from '@testing-library/react';
import { useState, type ReactNode } from 'react';
import { MemoryRouter, useLocation } from 'react-router-dom';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { readerLinkPath } from './readerLinkPath';
import { useDeepLinkIntake } from './useDeepLinkIntake';

describe('a reader link as a route', () => {
  it.each([
    ['a web link keeps p and note, drops the rest', 'https://app.example/read/c1/b1?p=12&note=a1&utm=x', '/read/c1/b1?p=12&note=a1'],
    ['the older native form', 'https://app.example/native/read/c1/b1?comment=k1', '/read/c1/b1?comment=k1'],
    ['the scheme, with a "/" in an id encoded again', 'lumenleaf:///read/c%2F1/b1', '/read/c%2F1/b1'],
    ['an EPUB place', 'nuxe-test:///read/c1/b1?p=epubcfi(/6/4!/4/2)', '/read/c1/b1?p=epubcfi%28%2F6%2F4%21%2F4%2F2%29'],
    ['an empty p', 'lumenleaf:///read/c1/b1?p=&note=n', '/read/c1/b1?note=n'],
    ['one id only', 'lumenleaf:///read/c1', undefined],
    ['no read segment', 'https://app.example/library/c1/b1', undefined],
    ['not an address', 'read/c1/b1', undefined],
    ['an id that is not percent-encoding', 'lumenleaf:///read/c%E0%A4%A/b1', undefined],
  ])('%s', (_, link, path) => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    expect(readerLinkPath(link)).toBe(path);
  });

  it('never writes the link to the log', () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    readerLinkPath('lumenleaf:///read/secret-cloud');
    expect(JSON.stringify(warn.mock.calls)).not.toContain('secret');
  });
});

/** A shell that keeps every link it delivers and hands it over once, as the real one does. */
function shellWithPendingLink(startLink: string | null = null) {
  let pending = startLink;
  const double = installShellDouble({
    answers: {
      get_pending_deep_link: () => {
        const link = pending;
        pending = null;
        return link;
      },
    },
  });
  return {
    double,
    deliver(link: string) {
      pending = link;
      double.emit('reader-deep-link', link);
    },
    pendingCalls: () => double.calls.filter((call) => call.command === 'get_pending_deep_link').length,
  };
}

let where = '';
function Location() {
  where = `${useLocation().pathname}${useLocation().search}`;
  return null;
}

let setFrame: (frame: { bootstrapped: boolean; refreshing: boolean }) => void = () => {};
function Frame({ children }: { children?: ReactNode }) {
  const [frame, set] = useState({ bootstrapped: false, refreshing: false });
  setFrame = set;
  useDeepLinkIntake(frame);
  return <>{children}</>;
}

async function mountFrame() {
  const view = render(
    <MemoryRouter initialEntries={['/']}>
      <Frame />
      <Location />
    </MemoryRouter>,
  );
  await act(async () => {});
  return view;
}

const settle = () => act(async () => {});

afterEach(() => {
  removeShellDouble();
  vi.restoreAllMocks();
});

describe('the deep-link intake', () => {
  it('holds links until the frame is bootstrapped and opens only the last one', async () => {
    const shell = shellWithPendingLink();
    await mountFrame();
    act(() => shell.deliver('lumenleaf:///read/c1/b1?p=2'));
    act(() => shell.deliver('lumenleaf:///read/c2/b2?p=3'));
    expect(where).toBe('/');
    act(() => setFrame({ bootstrapped: true, refreshing: true }));
    await settle();
    expect(where).toBe('/read/c2/b2?p=3');
  });

  it('asks once for the start link after the first try, and not again on a later refresh', async () => {
    const shell = shellWithPendingLink('lumenleaf:///read/c1/b1?p=3');
    await mountFrame();
    act(() => setFrame({ bootstrapped: true, refreshing: true }));
    await settle();
    expect(shell.pendingCalls()).toBe(0);
    act(() => setFrame({ bootstrapped: true, refreshing: false }));
    await settle();
    expect(where).toBe('/read/c1/b1?p=3');
    act(() => setFrame({ bootstrapped: true, refreshing: true }));
    act(() => setFrame({ bootstrapped: true, refreshing: false }));
    await settle();
    expect(shell.pendingCalls()).toBe(1);
  });

  it('does not send the user back to a link it opened as an event', async () => {
    const shell = shellWithPendingLink();
    await mountFrame();
    act(() => setFrame({ bootstrapped: true, refreshing: true }));
    act(() => shell.deliver('lumenleaf:///read/c1/b1?p=3'));
    await settle();
    expect(where).toBe('/read/c1/b1?p=3');
    // The user goes back to the library before the first load's first try has ended.
    act(() => setFrame({ bootstrapped: true, refreshing: false }));
    await settle();
    expect(where).toBe('/read/c1/b1?p=3');
    // The shell holds nothing more: a later frame (the next sign-in) is not sent there either.
    expect(await shell.double.invoke('get_pending_deep_link')).toBeNull();
  });

  it('logs a failing pending-link command and carries on', async () => {
    installShellDouble({ answers: { get_pending_deep_link: { rejectWith: 'bridge gone' } } });
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    await mountFrame();
    act(() => setFrame({ bootstrapped: true, refreshing: false }));
    await settle();
    expect(error).toHaveBeenCalledWith('Error checking pending deep link:', 'bridge gone');
    expect(where).toBe('/');
  });
});
