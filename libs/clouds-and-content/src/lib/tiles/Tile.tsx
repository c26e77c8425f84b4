// An item's tile: its picture (or its title when there is none), its title, its kind, whether it is on
// this device, and the "…" button of its information dialog. A tile being arranged moves instead.
import { cn } from '@lumenleaf/design-system';
import { NativeImage, useIsBookCached } from '@lumenleaf/fetch-wrapper';
import type { Book, Cloud, HomeSettings } from '@lumenleaf/state';
import { tourTarget } from '@lumenleaf/tour';
import { ListIcon } from '../icons/ListIcon';
import { memo, useState, type HTMLAttributes, type Ref } from 'react';
import { contentUrlOf, getImage, isBookAvailable, tileTypeLabel, tileTypeOf } from '../rules/tileFacts';
import { ItemInfoDialog } from './ItemInfoDialog';
import { TILE_WIDTH_VARIABLE } from './tileSize';

export interface TileDrag {
  ref: Ref<HTMLDivElement>;
  style: React.CSSProperties;
  /** The dnd toolkit's attributes and listeners for the tile. */
  handle: HTMLAttributes<HTMLElement>;
  dragging: boolean;
}

export interface TileProps {
  book: Book;
  cloud: Cloud;
  cloudName: string;
  tileSize: HomeSettings['tileSize'];
  hideTitle: boolean;
  online: boolean;
  mayRemove: boolean;
  /** Absent: a click does nothing. */
  onOpen?: (book: Book, cloud: Cloud) => void;
  /** Present while the tile is being arranged. */
  drag?: TileDrag;
  /** A small gear in the picture's corner (My Content, where a click opens the settings). */
  gearBadge?: boolean;
  /** Present for an own upload: the gear under the tile opens its content settings. */
  onSettings?: (book: Book) => void;
  /** The tour's book. */
  tourBook?: boolean;
}

function TileImage({ book, title }: { book: Book; title: string }) {
  const picture = getImage(book);
  const text = <span className="lmf-flex lmf-h-full lmf-w-full lmf-items-center lmf-justify-center lmf-p-2 lmf-text-center lmf-text-xs lmf-text-muted-foreground">{title}</span>;
  if (!picture) return text;
  // Decoded off the main thread: a scroll past hundreds of covers never waits for their pictures.
  return <NativeImage src={picture} alt="" loading="lazy" decoding="async" draggable={false} className="lmf-h-full lmf-w-full lmf-object-cover" width="100%" height="100%" fallback={text} placeholder={null} />;
}

export const Tile = memo(function Tile({ book, cloud, cloudName, tileSize, hideTitle, online, mayRemove, onOpen, drag, gearBadge, onSettings, tourBook }: TileProps) {
  const contentUrl = contentUrlOf(book);
  const type = tileTypeOf(book);
  const storable = type !== 'WEB';
  const { isCached, refresh } = useIsBookCached(storable ? contentUrl : undefined);
  const cached = storable && isCached;
  const available = isBookAvailable(book);
  const [about, setAbout] = useState(false);
  const title = book.title || 'No title';
  const label = tileTypeLabel(type);
  const arranging = drag !== undefined;

  const cover = (
    <div className="lmf-relative lmf-aspect-[3/4] lmf-w-full lmf-overflow-hidden lmf-rounded-md lmf-border lmf-bg-muted">
      <TileImage book={book} title={title} />
      {!available && (
        <span className="lmf-absolute lmf-inset-0 lmf-flex lmf-items-center lmf-justify-center lmf-bg-background/50">
          <ListIcon name="lock" className="lmf-h-6 lmf-w-6" />
        </span>
      )}
      {available && !online && !cached && storable && (
        <span className="lmf-absolute lmf-inset-0 lmf-flex lmf-flex-col lmf-items-center lmf-justify-center lmf-gap-1 lmf-bg-gray-500/70 lmf-text-xs lmf-text-white">
          <ListIcon name="cloudDownload" tone="inverse" className="lmf-h-5 lmf-w-5" />
          Unavailable offline
        </span>
      )}
      {gearBadge && (
        <span aria-hidden className="lmf-absolute lmf-right-1 lmf-top-1 lmf-rounded-full lmf-bg-background/90 lmf-p-0.5 lmf-shadow-sm" data-testid="gear-badge">
          <ListIcon name="gear" className="lmf-h-3.5 lmf-w-3.5" />
        </span>
      )}
      {arranging && (
        <span className="lmf-absolute lmf-inset-0 lmf-flex lmf-items-center lmf-justify-center lmf-bg-gray-500/50 lmf-text-white">
          <ListIcon name="grip" tone="inverse" className="lmf-h-6 lmf-w-6" />
        </span>
      )}
    </div>
  );

  return (
    <div
      ref={drag?.ref}
      style={{ width: `var(${TILE_WIDTH_VARIABLE})`, ...drag?.style }}
      className={cn('lmf-flex lmf-shrink-0 lmf-flex-col lmf-gap-1', !available && 'lmf-opacity-50', drag?.dragging && 'lmf-z-10')}
      data-book-id={book.id}
      {...tourTarget(tourBook && available && 'library.bookTile')}
    >
      {arranging ? (
        <div role="button" aria-label={`Move ${title}`} className="lmf-cursor-grab lmf-touch-none" {...drag.handle}>
          {cover}
        </div>
      ) : (
        <button
          type="button"
          className="lmf-block lmf-w-full lmf-text-left"
          aria-label={title}
          aria-disabled={!available || undefined}
          onClick={() => available && onOpen?.(book, cloud)}
        >
          {cover}
        </button>
      )}
      {!hideTitle && <p className={cn('lmf-text-sm lmf-leading-tight lmf-line-clamp-2', tileSize === 'large' && 'lmf-min-h-[2.5rem]')}>{title}</p>}
      <div className="lmf-flex lmf-items-center lmf-gap-1 lmf-text-xs lmf-text-muted-foreground">
        <span className="lmf-truncate">{label}</span>
        {cached && (
          <span title="Available offline" aria-label="Available offline" role="img">
            <ListIcon name="hardDrive" tone="muted" className="lmf-h-3.5 lmf-w-3.5" />
          </span>
        )}
        {onSettings && (
          <button type="button" className="lmf-ml-auto lmf-rounded lmf-p-0.5 hover:lmf-bg-muted" aria-label={`Settings of ${title}`} onClick={() => onSettings(book)}>
            <ListIcon name="gear" tone="muted" className="lmf-h-4 lmf-w-4" />
          </button>
        )}
        <button
          type="button"
          className={cn('lmf-rounded lmf-p-0.5 hover:lmf-bg-muted', !onSettings && 'lmf-ml-auto')}
          aria-label={`About ${title}`}
          onClick={() => setAbout(true)}
          {...tourTarget(tourBook && available && 'library.tileMenu')}
        >
          <ListIcon name="more" tone="muted" className="lmf-h-4 lmf-w-4" />
        </button>
      </div>
      {about && (
        <ItemInfoDialog
          book={book}
          cloud={cloud}
          cloudName={cloudName}
          typeLabel={label}
          contentUrl={contentUrl}
          storable={storable}
          cached={cached}
          refreshCached={refresh}
          mayRemove={mayRemove}
          onOpenChange={setAbout}
        />
      )}
    </div>
  );
});

/** The room of a tile not drawn yet, in one box: its width, its cover and the lines under it. */
export function TilePlace({ hideTitle }: { hideTitle: boolean }) {
  const lines = hideTitle ? '1.5rem + 1px' : '4rem + 1px';
  return (
    <div
      aria-hidden
      style={{ width: `var(${TILE_WIDTH_VARIABLE})`, height: `calc(var(${TILE_WIDTH_VARIABLE}) * 4 / 3 + ${lines})` }}
      className="lmf-shrink-0 lmf-rounded-md lmf-bg-muted"
    />
  );
}
