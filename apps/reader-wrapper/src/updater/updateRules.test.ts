import { describe, expect, it } from 'vitest';
import {
  canDismiss,
  describeUpdateError,
  dialogDescription,
  dialogTitle,
  progressText,
  shouldOffer,
  type UpdateInfo,
} from './updateRules';

const offer: UpdateInfo = {
  available: true,
  version: '6.2.0',
  current_version: '6.1.14',
  notes: 'Faster search',
  pub_date: null,
  mandatory: false,
};

describe('shouldOffer', () => {
  it.each([
    ['an available update', offer, null, true],
    ['the version put aside', offer, '6.2.0', false],
    ['a later version than the one put aside', { ...offer, version: '6.2.1' }, '6.2.0', true],
    ['the version put aside, now required', { ...offer, mandatory: true }, '6.2.0', true],
    ['nothing available', { ...offer, available: false }, null, false],
    ['an empty version', { ...offer, version: '' }, null, false],
  ] as const)('%s', (_, info, dismissed, offered) => {
    expect(shouldOffer(info, dismissed)).toBe(offered);
  });
});

describe('texts', () => {
  it('words the title and description by whether the update is required', () => {
    expect(dialogTitle(offer)).toBe('Update available');
    expect(dialogDescription(offer)).toBe('Version 6.2.0 is available — you have 6.1.14.');
    const required = { ...offer, mandatory: true };
    expect(dialogTitle(required)).toBe('Update required');
    expect(dialogDescription(required)).toBe(
      'Version 6.2.0 is available — you have 6.1.14. This update is required to continue using the app.',
    );
  });

  it('describes an install failure, with a stand-in when there is no text', () => {
    expect(describeUpdateError('No update available')).toBe('The update could not be installed: No update available');
    expect(describeUpdateError(null)).toBe('The update could not be installed: unknown error');
    expect(describeUpdateError('')).toBe('The update could not be installed: unknown error');
  });

  it.each([
    ['before any event', 'downloading', null, 'Downloading…'],
    ['with sizes, one decimal', 'downloading', { downloaded: 5_767_168, total: 11_534_336, percentage: 50 }, 'Downloading… 5.5 MB of 11.0 MB'],
    ['with a zero total', 'downloading', { downloaded: 10, total: 0, percentage: 0 }, 'Downloading…'],
    ['at 100 while the shell verifies', 'downloading', { downloaded: 9, total: 9, percentage: 100 }, 'Verifying and installing… the app will restart.'],
    ['once installing', 'installing', null, 'Verifying and installing… the app will restart.'],
  ] as const)('shows progress %s', (_, phase, progress, text) => {
    expect(progressText(phase, progress)).toBe(text);
  });

  it('lets a close request put aside only an optional prompt or error', () => {
    expect(canDismiss('prompt', offer)).toBe(true);
    expect(canDismiss('error', offer)).toBe(true);
    expect(canDismiss('downloading', offer)).toBe(false);
    expect(canDismiss('installing', offer)).toBe(false);
    expect(canDismiss('prompt', { ...offer, mandatory: true })).toBe(false);
  });
});
