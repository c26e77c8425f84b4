// The search's keyboard shortcut as the tours name it: "⌘ + K" on an Apple platform, read from the
// platform name (the user agents of WebKit and Chromium on any system name "AppleWebKit"), else "Ctrl + K".
const APPLE = /^(Mac|iPhone|iPad|iPod)/;

export function searchShortcut(platform: string = typeof navigator === 'undefined' ? '' : navigator.platform): string {
  return APPLE.test(platform) ? '⌘ + K' : 'Ctrl + K';
}
