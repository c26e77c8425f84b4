// YouTube plays only in a frame of the web application's embed page: YouTube refuses embeds without a
// real web origin as referrer, and no player script of a video site runs in the reader's own frame.
import * as React from 'react';
import { webAppOrigin } from '@lumenleaf/common';

export const EMBED_PATH = '/embed/youtube.html';
const PLAYER_ALLOW = 'autoplay; fullscreen; picture-in-picture';

export function youTubeEmbedUrl(videoId: string): string {
  const origin = webAppOrigin() || window.location.origin;
  return `${origin}${EMBED_PATH}?v=${encodeURIComponent(videoId)}`;
}

export function YouTubeProxyEmbed({ videoId }: { videoId: string }) {
  return (
    <iframe
      title="YouTube video"
      src={youTubeEmbedUrl(videoId)}
      allow={PLAYER_ALLOW}
      allowFullScreen
      className="lmf-block lmf-h-full lmf-w-full lmf-border-0"
    />
  );
}

/** A Vimeo video in a plain frame on Vimeo's player host; the page runs none of Vimeo's script. */
export function VimeoEmbed({ videoId }: { videoId: string }) {
  return (
    <iframe
      title="Vimeo video"
      src={`https://player.vimeo.com/video/${encodeURIComponent(videoId)}`}
      allow={PLAYER_ALLOW}
      allowFullScreen
      className="lmf-block lmf-h-full lmf-w-full lmf-border-0"
    />
  );
}
