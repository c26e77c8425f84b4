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

  it('downloads a blob address of the page under the name, each save in a frame of its own, freed once the download has read it', () => {
    const clicks: { href: string; download: string; frame: number }[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
      const frames = [...document.querySelectorAll('iframe')];
      clicks.push({ href: this.href, download: this.download, frame: frames.findIndex((f) => f.contentDocument === this.ownerDocument) });
    });
    const backup = new Blob(['{"answers": []}'], { type: 'application/json' });

    saveFile(backup, 'assessment-backup-2024-05-01.json');
    saveFile(backup, 'assessment-backup-2024-05-01.json');

    expect(created).toEqual([backup, backup]);
    expect(clicks).toEqual([
      { href: 'blob:lmf://localhost/1', download: 'assessment-backup-2024-05-01.json', frame: 0 },
      { href: 'blob:lmf://localhost/2', download: 'assessment-backup-2024-05-01.json', frame: 1 },
    ]);
    expect([...document.querySelectorAll('iframe')].every((frame) => frame.hidden)).toBe(true);
    vi.advanceTimersByTime(59_999);
    expect(revoked).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(revoked).toEqual(['blob:lmf://localhost/1', 'blob:lmf://localhost/2']);
    expect(document.querySelectorAll('iframe')).toHaveLength(0);
  });

  it('takes its frame away and frees the address when the click throws', () => {
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(() => {
      throw new Error('no downloads here');
    });
    expect(() => saveFile(new Blob(['x']), 'x.txt')).toThrow('no downloads here');
    expect(document.querySelectorAll('iframe')).toHaveLength(0);
    expect(revoked).toEqual(['blob:lmf://localhost/1']);
  });
});
