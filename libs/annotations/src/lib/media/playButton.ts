// What a clip's round play button says.
import { extractYouTubeId } from './mediaRules';

export function playCaption(url: string, audio: boolean, description: string | undefined): string {
  const youTube = extractYouTubeId(url) !== undefined;
  const kind = audio ? 'Audio' : youTube ? 'YouTube video' : 'Video';
  const given = description?.trim();
  if (given) return given;
  let host: string | undefined;
  if (!youTube) {
    try {
      host = new URL(url).host.replace(/^www\./, '') || undefined;
    } catch {
      host = undefined;
    }
  }
  return host ? `${kind} · ${host}` : kind;
}
