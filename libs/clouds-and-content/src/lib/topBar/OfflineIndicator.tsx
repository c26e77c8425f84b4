// While offline: the "Offline" pill and the button that checks the connection and, once it is back,
// refreshes the page.
import { useIsOnline, verifyOnlineStatus } from '@lumenleaf/common';
import { Button, cn, Tooltip, TooltipContent, TooltipTrigger } from '@lumenleaf/design-system';
import { AlertTriangle, RefreshCw } from 'lucide-react';
import { useState } from 'react';

const OFFLINE_HINT = 'You are currently offline. Only downloaded books are available.';

export interface OfflineIndicatorProps {
  refreshing: boolean;
  onRefresh(): Promise<unknown>;
  notify(name: string, description: string): void;
}

export function OfflineIndicator({ refreshing, onRefresh, notify }: OfflineIndicatorProps) {
  const online = useIsOnline();
  const [checking, setChecking] = useState(false);
  if (online) return null;
  const busy = checking || refreshing;

  const check = async () => {
    setChecking(true);
    try {
      if (await verifyOnlineStatus()) await onRefresh();
      else notify('Still offline', 'Could not connect to the server. Please check your internet connection.');
    } finally {
      setChecking(false);
    }
  };

  return (
    <div className="lmf-flex lmf-items-center lmf-gap-1">
      <Tooltip>
        <TooltipTrigger asChild>
          <span className="lmf-flex lmf-items-center lmf-gap-1 lmf-rounded-full lmf-bg-amber-100 lmf-px-2 lmf-py-1 lmf-text-xs lmf-font-semibold lmf-text-amber-900" data-testid="offline-pill">
            <AlertTriangle aria-hidden className="lmf-h-3.5 lmf-w-3.5" />
            <span className="lmf-sr-only sm:lmf-not-sr-only">Offline</span>
          </span>
        </TooltipTrigger>
        <TooltipContent>{OFFLINE_HINT}</TooltipContent>
      </Tooltip>
      <Tooltip>
        <TooltipTrigger asChild>
          <Button variant="outline" size="icon" className="lmf-h-8 lmf-w-8 lmf-rounded-full" aria-label="Check connection and refresh" disabled={busy} onClick={() => void check()}>
            <RefreshCw aria-hidden className={cn('lmf-h-4 lmf-w-4', busy && 'lmf-animate-spin')} />
          </Button>
        </TooltipTrigger>
        <TooltipContent>{OFFLINE_HINT}</TooltipContent>
      </Tooltip>
    </div>
  );
}
