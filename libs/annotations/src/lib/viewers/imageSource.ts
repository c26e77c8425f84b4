// Which picture addresses an image item may show, and how one is put into a style's url("…").

// The shell's asset protocol serves files of the application-data folder to the page.
const SHOWN = /^(?:https?:|data:image\/|lmf-asset:\/\/localhost\/)/i;

export function imageBackground(url: string | null | undefined): string | undefined {
  const address = (url ?? '').trim();
  if (!SHOWN.test(address)) return undefined;
  return `url("${address.replace(/["\\\n\r\f]/g, (char) => `\\${char.charCodeAt(0).toString(16)} `)}")`;
}
