import { describe, expect, it } from 'vitest';
import { isWebAddress } from './openDocument';

describe('which document addresses open', () => {
  it.each([
    ['https://files.example/a.pdf?signature=1', true],
    ['http://127.0.0.1:4301/attempt-files/a/b.pdf', true],
    ['javascript:alert(1)', false],
    ['file:///etc/passwd', false],
    ['data:text/html,<script>1</script>', false],
    ['u-123', false],
    ['', false],
    [undefined, false],
  ])('%s: %s', (address, opens) => {
    expect(isWebAddress(address)).toBe(opens);
  });
});
