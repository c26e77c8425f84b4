import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { saveFile } from './saveFile';

describe('saveFile', () => {
  const created: Blob[] = [];
  const revoked: string[] = [];

  beforeEach(() => {
    vi.useFakeTimers();
    URL.createObjectURL = (blob: Blob) => `blob:lmf://localhost/${created.push(blob)}`;
    URL.revokeObjectURL = (address: string) => void revoked.push(address);
  });
  afterEach(() => {
    vi.useRealTimers();
    vi.restoreAllMocks();
    created.length = 0;
    revoked.length = 0;
  });

  it('downloads a blob address of the page under the name, and frees the address once the download has read it', () => {
    const clicks: { href: string; download: string; inDocument: boolean }[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
      clicks.push({ href: this.href, download: this.download, inDocument: document.body.contains(this) });
    });
    const backup = new Blob(['{"answers": []}'], { type: 'application/json' });

    saveFile(backup, 'assessment-backup-2024-05-01.json');

    expect(created).toEqual([backup]);
    expect(clicks).toEqual([{ href: 'blob:lmf://localhost/1', download: 'assessment-backup-2024-05-01.json', inDocument: true }]);
    expect(document.querySelectorAll('a')).toHaveLength(0);
    vi.advanceTimersByTime(59_999);
    expect(revoked).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(revoked).toEqual(['blob:lmf://localhost/1']);
  });

  it('takes the link away and frees the address when the click throws', () => {
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(() => {
      throw new Error('no downloads here');
    });
    expect(() => saveFile(new Blob(['x']), 'x.txt')).toThrow('no downloads here');
    expect(document.querySelectorAll('a')).toHaveLength(0);
    vi.runAllTimers();
    expect(revoked).toEqual(['blob:lmf://localhost/1']);
  });
});
