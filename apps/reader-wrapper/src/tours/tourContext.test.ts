import { describe, expect, it } from 'vitest';
import { tourPlatform, tourWidth } from './tourContext';

describe('the tours’ device', () => {
  it.each([
    ['Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 Chrome/126.0 Mobile Safari/537.36', 'android'],
    ['Mozilla/5.0 (iPad; CPU OS 17_5 like Mac OS X) AppleWebKit/605.1.15 Mobile/15E148', 'ios'],
    ['Mozilla/5.0 (iPhone; CPU iPhone OS 17_5 like Mac OS X) AppleWebKit/605.1.15', 'ios'],
    ['Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/18.0 Safari/605.1.15', 'desktop'],
    ['Mozilla/5.0 (Macintosh; Intel Mac OS X 14_5) AppleWebKit/605.1.15', 'desktop'],
  ])('%s is %s', (userAgent, platform) => {
    expect(tourPlatform(userAgent)).toBe(platform);
  });

  it.each([
    [true, true, 'phone'],
    [false, true, 'tablet'],
    [false, false, 'desktop'],
  ] as const)('phone %s, tablet %s: %s', (phone, tablet, width) => {
    expect(tourWidth(phone, tablet)).toBe(width);
  });
});
