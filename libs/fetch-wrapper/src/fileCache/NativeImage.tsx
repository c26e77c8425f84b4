// An image whose source may be a content-service URL (shown from the file cache), bytes, or any other
// address; a pulsing placeholder while it resolves and a grey box when it cannot be shown.
import { ImageOff } from 'lucide-react';
import { useEffect, useState, type ImgHTMLAttributes, type ReactNode } from 'react';
import { contentTypeOfExtension, pathExtension } from './cacheFileName';
import { getCachedNativeMediaUrl, resolveNativeMediaUrl } from './mediaUrls';
import { isMediaBytes, objectUrlOfBytes, releaseIfTemporary, type MediaBytes } from './objectUrls';

export interface NativeImageProps extends Omit<ImgHTMLAttributes<HTMLImageElement>, 'src'> {
  src: string | MediaBytes;
  /** Shown in place of the grey box when the image cannot be resolved or fails to load. */
  fallback?: ReactNode;
  /** Shown in place of the pulsing box while the source resolves (a list of many images wants no animation). */
  placeholder?: ReactNode;
}

const IMAGE_EXTENSIONS = new Set(['jpg', 'jpeg', 'png', 'gif', 'webp', 'svg']);

/** The image's type by its path extension; anything unnamed is taken for a JPEG. */
function imageType(url: string): string {
  const extension = pathExtension(url);
  return (IMAGE_EXTENSIONS.has(extension) && contentTypeOfExtension(extension)) || 'image/jpeg';
}

function cssSize(value: string | number | undefined, fallback: string): string {
  if (value === undefined || value === '') return fallback;
  return typeof value === 'number' ? `${value}px` : value;
}

export function NativeImage({ src, alt, className, fallback, placeholder, onError, ...attributes }: NativeImageProps) {
  const initial = typeof src === 'string' ? getCachedNativeMediaUrl(src) : null;
  const [url, setUrl] = useState<string | undefined>(initial ?? undefined);
  const [loading, setLoading] = useState(!initial);
  const [failed, setFailed] = useState(false);

  useEffect(() => {
    if (typeof src === 'string' && getCachedNativeMediaUrl(src)) {
      setUrl(getCachedNativeMediaUrl(src) ?? undefined);
      setLoading(false);
      setFailed(false);
      return;
    }
    let current = true;
    let made: string | undefined;
    setLoading(true);
    setFailed(false);
    const resolution = isMediaBytes(src)
      ? Promise.resolve(objectUrlOfBytes(src, ''))
      : resolveNativeMediaUrl(src, imageType(src));
    resolution
      .then(
        (resolved) => {
          made = resolved;
          if (!current) return releaseIfTemporary(resolved, src);
          setUrl(resolved);
        },
        () => {
          if (current) setFailed(true);
        },
      )
      .finally(() => {
        if (current) setLoading(false);
      });
    return () => {
      current = false;
      releaseIfTemporary(made, src);
    };
  }, [src]);

  const width = cssSize(attributes.width, '100%');
  const height = cssSize(attributes.height, '200px');
  if (loading && placeholder !== undefined) return <>{placeholder}</>;
  if (loading) {
    return (
      <div
        className={['lmf-animate-pulse lmf-bg-gray-200 lmf-rounded', className].filter(Boolean).join(' ')}
        style={{ width, height, minHeight: height }}
        aria-busy="true"
      />
    );
  }
  if ((failed || !url) && fallback !== undefined) return <>{fallback}</>;
  if (failed || !url) {
    return (
      <div
        className={className}
        role="img"
        aria-label={alt}
        style={{
          width,
          height,
          minHeight: height,
          display: 'flex',
          flexDirection: 'column',
          alignItems: 'center',
          justifyContent: 'center',
          gap: 8,
          background: '#f3f4f6',
          border: '2px dashed #9ca3af',
          borderRadius: 6,
        }}
      >
        <ImageOff size={32} color="#9ca3af" aria-hidden="true" />
        <small style={{ color: '#6b7280' }}>Failed to load image</small>
      </div>
    );
  }
  return (
    <img
      {...attributes}
      src={url}
      alt={alt}
      className={className}
      onError={(event) => {
        setFailed(true);
        onError?.(event);
      }}
    />
  );
}
