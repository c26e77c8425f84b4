import { isNativeShell } from '@lumenleaf/shell-bridge';
import { buildSetting } from '../settings/buildSettings';

export { isNativeShell };

/** iOS: a mobile build for it, or a browser whose platform names an Apple handheld. */
export function isIOS(): boolean {
  if (buildSetting('NATIVE_PLATFORM') === 'ios') return true;
  const platform = typeof navigator === 'undefined' ? '' : navigator.platform;
  return /ipad|iphone|ipod/i.test(platform);
}

/** Sign-in and sign-out go through the system browser and the shell's callback on the desktop. */
export function isDesktopPlatform(): boolean {
  const platform = buildSetting('NATIVE_PLATFORM');
  if (platform === 'ios' || platform === 'android' || isIOS()) return false;
  return isNativeShell();
}

export function isTouchDevice(): boolean {
  if (typeof window === 'undefined') return false;
  const legacyTouch = (window as { DocumentTouch?: unknown }).DocumentTouch;
  return (
    'ontouchstart' in window ||
    (typeof legacyTouch === 'function' && document instanceof legacyTouch) ||
    (navigator.maxTouchPoints ?? 0) > 0
  );
}
