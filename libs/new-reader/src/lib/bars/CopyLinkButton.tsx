// Copies the link to the place being read, for sharing.
import * as React from 'react';
import { Link } from 'lucide-react';
import { trackEvent } from '@lumenleaf/common';
import { Tooltip, TooltipContent, TooltipTrigger, cn } from '@lumenleaf/design-system';
import { authSelectors } from '@lumenleaf/state';
import { tourTarget } from '@lumenleaf/tour';
import { getType } from '../document/getType';
import { readerShareLink } from '../position/readerShareLink';
import { jobsActions, readerSelectors, useReaderDispatch, useReaderSelector } from '../store/hooks';
import { copyText } from './copyText';

export const COPY_FAILED = 'Couldn’t copy the link. Please try again.';

export function CopyLinkButton({ currentLabel }: { currentLabel?: string }) {
  const dispatch = useReaderDispatch();
  const { bookId, cloudId, fileUrl, viewState } = useReaderSelector(readerSelectors.getReaderData);
  const signedIn = Boolean(useReaderSelector(authSelectors.getUser).id);
  if (!bookId || !cloudId || !signedIn) return null;
  const name = getType(fileUrl) === 'PDF' ? 'Copy link to this page' : 'Copy link to this place';
  const toast = (description: string) => dispatch(jobsActions.addJob({ id: `copy-link-${Date.now()}`, description }));
  const copy = () => {
    const location = viewState.location;
    copyText(readerShareLink(cloudId, bookId, location)).then(
      () => {
        trackEvent('Webapp/CopiedReaderLink', { bookId, cloudId, location });
        toast(currentLabel ? `Link to page ${currentLabel} copied` : 'Link copied');
      },
      () => toast(COPY_FAILED),
    );
  };
  return (
    <Tooltip>
      <TooltipTrigger asChild>
        <button
          type="button"
          aria-label={name}
          onClick={copy}
          className={cn(
            'lmf-relative lmf-inline-flex lmf-items-center lmf-justify-center lmf-border-0 lmf-bg-transparent lmf-p-0 lmf-align-middle lmf-text-primary',
            // A larger target on coarse pointers, drawn outside the icon so nothing moves.
            "[@media(pointer:coarse)]:before:lmf-absolute [@media(pointer:coarse)]:before:lmf-left-1/2 [@media(pointer:coarse)]:before:lmf-top-1/2 [@media(pointer:coarse)]:before:lmf-h-11 [@media(pointer:coarse)]:before:lmf-w-11 [@media(pointer:coarse)]:before:-lmf-translate-x-1/2 [@media(pointer:coarse)]:before:-lmf-translate-y-1/2 [@media(pointer:coarse)]:before:lmf-content-['']",
          )}
          {...tourTarget('reader.copyLink')}
        >
          <Link className="lmf-h-6 lmf-w-6" aria-hidden />
        </button>
      </TooltipTrigger>
      <TooltipContent className="lmf-z-[1300]">{name}</TooltipContent>
    </Tooltip>
  );
}
