// A clip on the page: a player in a black card (or a bar for audio), or a round play button that opens
// the player in a dialog. An address that cannot be played safely shows a placeholder instead: records
// from other clients were never checked on the way in.
import * as React from 'react';
import { Play, Volume2 } from 'lucide-react';
import { lmfLogger } from '@lumenleaf/common';
import { Dialog, DialogContent, DialogTitle } from '@lumenleaf/design-system';
import { NativePlayer } from '@lumenleaf/fetch-wrapper';
import type { MediaData } from '../records/records';
import { setMeasuredRatio, useMediaRatio } from './measuredRatios';
import { AUDIO_BAR_HEIGHT, canPlayMedia, checkURLForMediaType, extractVimeoId, extractYouTubeId, VIDEO_RATIO } from './mediaRules';
import { playCaption } from './playButton';
import { VimeoEmbed, YouTubeProxyEmbed } from './YouTubeProxyEmbed';

const playerConfig = { file: { attributes: { controlsList: 'nodownload', disablePictureInPicture: true } } };

interface PlayerProps {
  url: string;
  audio: boolean;
}

/** The one player for an address: the embed page for YouTube, Vimeo's frame, or the page's own element. */
export function ClipPlayer({ url, audio }: PlayerProps) {
  const youTube = extractYouTubeId(url);
  if (youTube) return <YouTubeProxyEmbed videoId={youTube} />;
  const vimeo = extractVimeoId(url);
  if (vimeo) return <VimeoEmbed videoId={vimeo} />;
  if (!canPlayMedia(url)) return <ClipPlaceholder />;
  return (
    <NativePlayer
      url={url}
      controls
      pip={false}
      width="100%"
      height="100%"
      config={{ file: { ...playerConfig.file, forceAudio: audio } }}
      onReady={(player: { getInternalPlayer(): unknown }) => {
        const element = player.getInternalPlayer();
        if (element instanceof HTMLVideoElement && element.videoWidth > 0 && element.videoHeight > 0) {
          setMeasuredRatio(url, element.videoWidth / element.videoHeight);
        }
      }}
      onError={(error: unknown) => lmfLogger.warn(`media annotation playback failed: ${error instanceof Error ? error.message : String(error)}`)}
    />
  );
}

export function ClipPlaceholder() {
  return (
    <div className="lmf-flex lmf-h-full lmf-w-full lmf-items-center lmf-justify-center lmf-bg-muted lmf-p-1 lmf-text-center lmf-text-xs lmf-text-muted-foreground" data-testid="clip-placeholder">
      This clip cannot be played here.
    </div>
  );
}

function PlayButton({ size, audio, caption, onPress }: { size: number; audio: boolean; caption: string; onPress(): void }) {
  return (
    <button
      type="button"
      aria-label={`Play: ${caption}`}
      title={caption}
      onClick={onPress}
      className="lmf-pointer-events-auto lmf-flex lmf-items-center lmf-justify-center lmf-rounded-full lmf-border-2 lmf-border-white lmf-bg-primary lmf-text-primary-foreground lmf-shadow-md lmf-transition-transform hover:lmf-scale-105"
      style={{ width: size, height: size }}
    >
      {audio ? (
        <Volume2 aria-hidden="true" style={{ width: size * 0.55, height: size * 0.55 }} />
      ) : (
        <Play aria-hidden="true" fill="currentColor" style={{ width: size * 0.65, height: size * 0.65, marginLeft: size * 0.04 }} />
      )}
    </button>
  );
}

interface MediaAnnotationViewerProps {
  data: MediaData;
  width: number;
  height: number;
}

export function MediaAnnotationViewer({ data, width, height }: MediaAnnotationViewerProps) {
  const [open, setOpen] = React.useState(false);
  const url = data.url ?? '';
  const audio = checkURLForMediaType(url)?.type === 'AUDIO';
  const ratio = useMediaRatio({ ...data, variant: 'Embedded' }) ?? VIDEO_RATIO;
  const playable = canPlayMedia(url);

  if (data.variant === 'Icon') {
    const caption = playCaption(url, audio, data.description);
    return (
      <div className="lmf-flex lmf-items-center lmf-justify-center" style={{ width, height }}>
        <PlayButton size={height} audio={audio} caption={caption} onPress={() => setOpen(true)} />
        <Dialog open={open} onOpenChange={setOpen}>
          <DialogContent className={audio ? 'lmf-border-0 lmf-bg-transparent lmf-p-0 lmf-shadow-none' : 'lmf-max-w-[min(90vw,60rem)] lmf-bg-black lmf-p-0'}>
            <DialogTitle className="lmf-sr-only">{caption}</DialogTitle>
            <div style={audio ? { height: AUDIO_BAR_HEIGHT, width: '100%' } : { aspectRatio: String(ratio), width: '100%' }}>
              {playable ? <ClipPlayer url={url} audio={audio} /> : <ClipPlaceholder />}
            </div>
          </DialogContent>
        </Dialog>
      </div>
    );
  }

  if (audio) {
    return (
      <div className="lmf-flex lmf-items-center" style={{ width, height }}>
        <div className="lmf-pointer-events-auto lmf-w-full" style={{ height: Math.min(height, AUDIO_BAR_HEIGHT) }}>
          {playable ? <ClipPlayer url={url} audio /> : <ClipPlaceholder />}
        </div>
      </div>
    );
  }

  const fitWidth = Math.min(width, height * ratio);
  return (
    <div className="lmf-flex lmf-items-center lmf-justify-center lmf-overflow-hidden lmf-rounded-md lmf-bg-black" style={{ width, height }}>
      <div className="lmf-pointer-events-auto" style={{ width: fitWidth, height: fitWidth / ratio }}>
        {playable ? <ClipPlayer url={url} audio={false} /> : <ClipPlaceholder />}
      </div>
    </div>
  );
}
