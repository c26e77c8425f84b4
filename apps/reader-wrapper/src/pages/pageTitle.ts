import { brandName } from '@lumenleaf/common';

export const TITLE_SEPARATOR = ' | ';

/** "Lumenleaf App | Reader | Atlas": the brand's root, the page title, then each subtitle. */
export function windowTitle(pageTitle: string, subtitles: readonly string[] = []): string {
  const name = brandName();
  const root = name === 'Lumenleaf' ? 'Lumenleaf App' : name;
  return [root, pageTitle, ...subtitles].join(TITLE_SEPARATOR);
}
