// A card's actions menu "…": Add content on narrow screens for those who may add, Edit for those who may
// edit the cloud. In reorder mode it is invisible and out of reach but keeps its room, so the heading
// does not change size.
import { trackEvent } from '@lumenleaf/common';
import { Button, cn, DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger } from '@lumenleaf/design-system';
import { tourTarget } from '@lumenleaf/tour';
import { MoreHorizontal } from 'lucide-react';

export interface CloudActionsMenuProps {
  cloudId: string;
  cloudName: string;
  reordering: boolean;
  /** Offered when the user may edit the cloud. */
  onEdit?: (cloudId: string) => void;
  /** Offered when the heading has no room for the Add content button. */
  onAddContent?: () => void;
  /** The tour's cloud, whose menu the tours point at. */
  tourCloud?: boolean;
}

export function CloudActionsMenu({ cloudId, cloudName, reordering, onEdit, onAddContent, tourCloud }: CloudActionsMenuProps) {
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
          {...tourTarget(tourCloud && !!onEdit && 'library.cloudActions')}
        >
          <MoreHorizontal aria-hidden className="lmf-h-5 lmf-w-5" />
        </Button>
      </DropdownMenuTrigger>
      <DropdownMenuContent align="end">
        {onAddContent && <DropdownMenuItem onSelect={onAddContent}>Add content</DropdownMenuItem>}
        {onEdit && (
          <DropdownMenuItem
            onSelect={() => {
              trackEvent('Webapp/CloudEditClick');
              onEdit(cloudId);
            }}
          >
            Edit
          </DropdownMenuItem>
        )}
      </DropdownMenuContent>
    </DropdownMenu>
  );
}
