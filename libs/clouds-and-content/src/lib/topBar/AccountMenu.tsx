// The account menu: who is signed in, Settings, Tours (where a tour runner gives a list of tours),
// Logout and the program's version.
import { WebAppVersion } from '@lumenleaf/common';
import { Button, Popover, PopoverContent, PopoverTrigger, Tooltip, TooltipContent, TooltipTrigger } from '@lumenleaf/design-system';
import { useTour, tourTarget } from '@lumenleaf/tour';
import { CircleUserRound } from 'lucide-react';
import { useState } from 'react';

export interface AccountMenuProps {
  fullName: string;
  email: string;
  onToggleSettings(): void;
  onLogout(): void;
}

export function AccountMenu({ fullName, email, onToggleSettings, onLogout }: AccountMenuProps) {
  const [open, setOpen] = useState(false);
  const tours = useTour();
  const then = (act: () => void) => () => {
    setOpen(false);
    act();
  };
  return (
    <Popover open={open} onOpenChange={setOpen}>
      <PopoverTrigger asChild>
        <Button variant="ghost" size="icon" aria-label="Account menu" {...tourTarget('library.accountMenu')}>
          <CircleUserRound aria-hidden className="lmf-h-6 lmf-w-6" />
          <span hidden data-testid="signed-in-user">
            {fullName}
          </span>
        </Button>
      </PopoverTrigger>
      <PopoverContent align="end" className="lumenleaf-ui lumenleaf-ui-reset lmf-w-[200px] lmf-p-2">
        <Tooltip>
          <TooltipTrigger asChild>
            <p className="lmf-truncate lmf-px-2 lmf-py-1 lmf-font-semibold">
              {fullName}
            </p>
          </TooltipTrigger>
          <TooltipContent>{email}</TooltipContent>
        </Tooltip>
        <div className="lmf-flex lmf-flex-col">
          <Button variant="ghost" className="lmf-justify-start" onClick={then(onToggleSettings)}>
            Settings
          </Button>
          {tours.openList && (
            <Button variant="ghost" className="lmf-justify-start" onClick={then(tours.openList)}>
              Tours
            </Button>
          )}
          <Button variant="ghost" className="lmf-justify-start" onClick={then(onLogout)}>
            Logout
          </Button>
        </div>
        <p className="lmf-px-2 lmf-pt-1 lmf-text-xs lmf-text-muted-foreground">Version: {WebAppVersion}</p>
      </PopoverContent>
    </Popover>
  );
}
