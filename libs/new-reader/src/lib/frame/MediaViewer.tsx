// A media file of the reader (audio or video) in the media player, with its controls but no download
// entry and no picture-in-picture; a file that cannot play says so in a toast. A YouTube link plays
// through the web application's embed page, so no site's player script runs in the reader.
import * as React from 'react';
import { extractYouTubeId, YouTubeProxyEmbed } from '@lumenleaf/annotations';
import { NativePlayer } from '@lumenleaf/fetch-wrapper';
import type { PDFData } from '@lumenleaf/data';
import { ModalManager } from '../sheets/ModalManager';
import { jobsActions, useReaderDispatch } from '../store/hooks';

export const MEDIA_ERROR = 'An error occured loading this content.';

// The player's own element carries these: the download entry of its menu and picture-in-picture go.
const playerConfig = { file: { attributes: { controlsList: 'nodownload', disablePictureInPicture: true } } };

export function MediaViewer({ data }: { data: PDFData }) {
  const dispatch = useReaderDispatch();
  const onError = React.useCallback(() => {
    dispatch(jobsActions.addJob({ id: `media-error-${Date.now()}`, description: MEDIA_ERROR }));
  }, [dispatch]);
  const youTube = typeof data === 'string' ? extractYouTubeId(data) : undefined;
  return (
    <div className="lmf-flex lmf-h-full lmf-w-full lmf-items-center lmf-justify-center lmf-bg-black" data-testid="media-viewer">
      {youTube ? (
        <YouTubeProxyEmbed videoId={youTube} />
      ) : (
        <NativePlayer url={data} controls pip={false} config={playerConfig} onError={onError} width="100%" height="100%" />
      )}
      <ModalManager />
    </div>
  );
}
