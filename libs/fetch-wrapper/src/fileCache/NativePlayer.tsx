// The media player on a resolved source: a content-service file plays from the file cache through the
// shell's media server, bytes through an object URL, anything else from where it is.
import { useEffect, useState } from 'react';
import ReactPlayerExport, { type ReactPlayerProps } from 'react-player';
import { mediaContentType } from './cacheFileName';
import { resolveNativeMediaUrl } from './mediaUrls';
import { isMediaBytes, objectUrlOfBytes, releaseIfTemporary, type MediaBytes } from './objectUrls';

// The player is a CommonJS package, and the page's build takes its default import the way Node does: the
// whole module, whose own `default` is the component.
const ReactPlayer = (ReactPlayerExport as unknown as { default?: typeof ReactPlayerExport }).default ?? ReactPlayerExport;

type SourceObject = { src?: unknown };
export type NativePlayerUrl = string | (string | SourceObject)[] | SourceObject | MediaBytes | null | undefined;

export interface NativePlayerProps extends Omit<ReactPlayerProps, 'url'> {
  url: NativePlayerUrl;
}

/** The one address a player input names, or none. */
export function inputUrl(url: NativePlayerUrl): string | undefined {
  if (typeof url === 'string') return url;
  if (isMediaBytes(url) || !url) return undefined;
  const first = Array.isArray(url) ? url[0] : url;
  if (typeof first === 'string') return first;
  return first && typeof first.src === 'string' ? first.src : undefined;
}

export function NativePlayer({ url, ...props }: NativePlayerProps) {
  const [resolved, setResolved] = useState<string | undefined>();
  const bytes = isMediaBytes(url) ? url : undefined;
  const address = inputUrl(url);

  useEffect(() => {
    let current = true;
    let made: string | undefined;
    setResolved(undefined);
    if (bytes) {
      made = objectUrlOfBytes(bytes, '');
      setResolved(made);
    } else if (address) {
      resolveNativeMediaUrl(address, mediaContentType(address) ?? 'application/octet-stream')
        .catch(() => address)
        .then((next) => {
          made = next;
          if (current) setResolved(next);
          else releaseIfTemporary(next, address);
        });
    }
    return () => {
      current = false;
      releaseIfTemporary(made, address);
    };
  }, [bytes, address]);

  return <ReactPlayer {...props} url={resolved} />;
}

export default NativePlayer;
