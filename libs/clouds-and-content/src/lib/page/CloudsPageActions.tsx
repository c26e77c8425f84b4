// The clouds list heading's actions: Refresh, New cloud (with its dialog), Reorder and Collapse all.
import { trackEvent, useIsOnline } from '@lumenleaf/common';
import { Button } from '@lumenleaf/design-system';
import type { Cloud } from '@lumenleaf/state';
import { tourTarget } from '@lumenleaf/tour';
import { Plus, RefreshCw } from 'lucide-react';
import { useState } from 'react';
import { CreateCloudFormModal } from '../clouds/CreateCloudFormModal';

export interface CloudsPageActionsProps {
  userId: string;
  refreshing: boolean;
  reordering: boolean;
  canReorder: boolean;
  allCollapsed: boolean;
  /** Whether the user is offered New cloud. */
  mayCreateClouds: boolean;
  onRefresh(): void;
  onReorderChange(on: boolean): void;
  onToggleAll(): void;
  onCloudCreated(cloud: Cloud): void;
}

export function CloudsPageActions(props: CloudsPageActionsProps) {
  const { refreshing, reordering } = props;
  const online = useIsOnline();
  const [creating, setCreating] = useState(false);
  return (
    <div className="lmf-flex lmf-flex-wrap lmf-gap-2">
      <Button
        variant="outline"
        aria-label="Refresh clouds and content"
        title="Refresh"
        disabled={refreshing || reordering}
        onClick={props.onRefresh}
        {...tourTarget('library.refresh')}
      >
        <RefreshCw aria-hidden className="lmf-h-4 lmf-w-4" />
      </Button>
      {props.mayCreateClouds && (
        // Offline it waits: a cloud made offline would keep its temporary id in the store and show twice
        // after the replay, until the next full load.
        <Button
          variant="outline"
          aria-label="Create cloud"
          title="Create cloud"
          disabled={creating || reordering || !online}
          onClick={() => {
            trackEvent('Webapp/CloudAddClick');
            setCreating(true);
          }}
          {...tourTarget('library.newCloud')}
        >
          <Plus aria-hidden className="lmf-h-4 lmf-w-4" />
          <span className="lmf-hidden md:lmf-inline">New cloud</span>
        </Button>
      )}
      {props.canReorder && (
        <Button variant={reordering ? 'default' : 'outline'} aria-pressed={reordering} onClick={() => props.onReorderChange(!reordering)} {...tourTarget('library.reorder')}>
          {reordering ? 'Done' : 'Reorder'}
        </Button>
      )}
      <Button variant="outline" onClick={props.onToggleAll} {...tourTarget('library.collapseAll')}>
        {props.allCollapsed ? 'Expand all' : 'Collapse all'}
      </Button>
      {creating && <CreateCloudFormModal userId={props.userId} onClose={() => setCreating(false)} onCreated={props.onCloudCreated} />}
    </div>
  );
}
