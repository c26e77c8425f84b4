// The screen while a book's file is prepared: its cover, title and author, and how far the opening is.
import * as React from 'react';
import { Button } from '@lumenleaf/design-system';
import type { LoadingBook } from '@lumenleaf/data';
import './bookLoading.css';

export interface BookLoadingProps {
  book?: LoadingBook;
  progress?: number;
  onCancel(): void;
}

/** What the bar says at each stage; a percentage only while downloading. */
export function loadingStage(progress: number | undefined): { text: string; percent?: number } {
  if (progress === undefined || !(progress > 0)) return { text: 'Opening your book…' };
  if (progress >= 100) return { text: 'Getting the pages ready…' };
  return { text: 'Downloading…', percent: Math.round(progress) };
}

function Cover({ title, coverUrl }: { title?: string; coverUrl?: string }) {
  const [shown, setShown] = React.useState(false);
  const [failed, setFailed] = React.useState(false);
  React.useEffect(() => {
    setShown(false);
    setFailed(false);
  }, [coverUrl]);
  const letter = title?.trim().charAt(0).toUpperCase() ?? '';
  return (
    <div
      className="lmf-relative lmf-flex lmf-w-32 lmf-items-center lmf-justify-center lmf-overflow-hidden lmf-rounded-md lmf-bg-primary/15 lmf-text-5xl lmf-font-bold lmf-text-primary lmf-shadow-md"
      style={{ aspectRatio: '2 / 3' }}
      data-testid="book-cover"
    >
      <span aria-hidden="true">{letter}</span>
      {coverUrl && !failed && (
        <img
          src={coverUrl}
          alt=""
          className="lmf-book-loading-cover lmf-absolute lmf-inset-0 lmf-h-full lmf-w-full lmf-object-cover"
          style={{ opacity: shown ? 1 : 0 }}
          onLoad={() => setShown(true)}
          onError={() => setFailed(true)}
        />
      )}
    </div>
  );
}

export function BookLoading({ book, progress, onCancel }: BookLoadingProps) {
  const title = book?.title?.trim();
  const stage = loadingStage(progress);
  const known = stage.percent !== undefined;
  return (
    <div className="lumenleaf-ui lmf-fixed lmf-inset-0 lmf-flex lmf-items-center lmf-justify-center lmf-bg-background">
      <div className="lmf-book-loading lmf-flex lmf-w-72 lmf-flex-col lmf-items-center lmf-gap-4 lmf-text-center">
        <Cover title={title} coverUrl={book?.coverUrl} />
        {title && <h1 className="lmf-line-clamp-2 lmf-text-lg lmf-font-bold">{title}</h1>}
        {book?.author && <p className="lmf-line-clamp-1 lmf-text-sm lmf-text-muted-foreground">{book.author}</p>}
        <div className="lmf-flex lmf-w-full lmf-flex-col lmf-items-center lmf-gap-2">
          <div
            role="progressbar"
            aria-label={title ? `Opening ${title}` : 'Opening the book'}
            aria-valuemin={0}
            aria-valuemax={100}
            aria-valuenow={known ? stage.percent : undefined}
            aria-valuetext={known ? `${stage.percent}%` : stage.text}
            className="lmf-relative lmf-h-1.5 lmf-w-full lmf-overflow-hidden lmf-rounded-full lmf-bg-primary/20"
          >
            {known ? (
              <div className="lmf-h-full lmf-rounded-full lmf-bg-primary" style={{ width: `${stage.percent}%` }} />
            ) : (
              <div className="lmf-book-loading-sweep lmf-absolute lmf-inset-y-0 lmf-rounded-full lmf-bg-primary" />
            )}
          </div>
          <p className="lmf-text-sm lmf-text-muted-foreground">
            {stage.text}
            {known && ` ${stage.percent}%`}
          </p>
        </div>
        <Button variant="outline" onClick={onCancel}>
          Cancel
        </Button>
      </div>
    </div>
  );
}
