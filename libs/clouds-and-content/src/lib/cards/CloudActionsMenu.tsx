// A card's actions menu "…": Edit for those who may edit the cloud. In reorder mode it is invisible and
// out of reach but keeps its room, so the heading does not change size.
import { trackEvent } from '@lumenleaf/common';
import { Button, cn, DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger } from '@lumenleaf/design-system';
import { tourTarget } from '@lumenleaf/tour';
import { MoreHorizontal } from 'lucide-react';

export interface CloudActionsMenuProps {
  cloudId: string;
  cloudName: string;
  reordering: boolean;
  onEdit(cloudId: string): void;
  /** The tour's cloud, whose menu the tours point at. */
  tourCloud?: boolean;
}

export function CloudActionsMenu({ cloudId, cloudName, reordering, onEdit, tourCloud }: CloudActionsMenuProps) {
  return (
    <DropdownMenu>
      <DropdownMenuTrigger asChild>
        <Button
          variant="ghost"
          size="icon"
          aria-label={`Actions for ${cloudName}`}
          className={cn('lmf-shrink-0', reordering && 'lmf-invisible')}
          aria-hidden={reordering || undefined}
          tabIndex={reordering ? -1 : undefined}
          {...tourTarget(tourCloud && 'library.cloudActions')}
        >
          <MoreHorizontal aria-hidden className="lmf-h-5 lmf-w-5" />
        </Button>
      </DropdownMenuTrigger>
      <DropdownMenuContent align="end">
        <DropdownMenuItem
          onSelect={() => {
            trackEvent('Webapp/CloudEditClick');
            onEdit(cloudId);
          }}
        >
          Edit
        </DropdownMenuItem>
      </DropdownMenuContent>
    </DropdownMenu>
  );
}
