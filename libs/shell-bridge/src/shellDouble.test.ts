import { afterEach, describe, expect, it } from 'vitest';
import { invoke, isNativeShell, listen } from './index';
import { installShellDouble, removeShellDouble } from './shellDouble';

afterEach(() => removeShellDouble());

describe('the shell double, seen through the page module', () => {
  it('makes the page see a shell, and taking it away a plain browser again', async () => {
    expect(isNativeShell()).toBe(false);
    await expect(invoke('get_pending_deep_link')).rejects.toThrow('The native shell is not available');
    installShellDouble();
    expect(isNativeShell()).toBe(true);
    removeShellDouble();
    expect(isNativeShell()).toBe(false);
  });

  it('answers from its table, rejects with texts and refuses unknown names as the shell does', async () => {
    const bytes = new Uint8Array([1, 2, 3]).buffer;
    const double = installShellDouble({
      answers: {
        get_pending_deep_link: null,
        should_use_proxy_fetch: true,
        download_file_to_memory: () => bytes,
        cancel_download: (args: unknown) => ((args as { id?: string }).id ? null : { rejectWith: 'invalid args `id`' }),
        updater_check: { rejectWith: 'HTTP error 503' },
      },
    });
    await expect(invoke('get_pending_deep_link')).resolves.toBeNull();
    await expect(invoke('should_use_proxy_fetch')).resolves.toBe(true);
    await expect(invoke('download_file_to_memory', { id: 'd1' })).resolves.toBe(bytes);
    await expect(invoke('cancel_download', { id: 'd1' })).resolves.toBeNull();
    await expect(invoke('cancel_download', {})).rejects.toBe('invalid args `id`');
    await expect(invoke('updater_check')).rejects.toBe('HTTP error 503');
    await expect(invoke('nope')).rejects.toBe('Command nope not found');
    expect(double.calls.map((c) => c.command)).toEqual([
      'get_pending_deep_link',
      'should_use_proxy_fetch',
      'download_file_to_memory',
      'cancel_download',
      'cancel_download',
      'updater_check',
      'nope',
    ]);
  });

  it('delivers emitted events to listeners until they unlisten', async () => {
    const double = installShellDouble();
    const seen: unknown[] = [];
    const unlisten = await listen<string>('reader-deep-link', (event) => seen.push(event));
    double.emit('reader-deep-link', 'lumenleaf:///read/c1/b1');
    double.emit('oauth-callback', 'com.lumenleaf.nativeapp://callback');
    unlisten();
    double.emit('reader-deep-link', 'lumenleaf:///read/c2/b2');
    expect(seen).toEqual([{ event: 'reader-deep-link', payload: 'lumenleaf:///read/c1/b1' }]);
  });
});
