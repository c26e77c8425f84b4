// Where an attempt's saving stands, with a retry and a backup when it failed, and the menu that downloads
// a backup or restores one from a chosen file.
import { Button, cn, DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger, Tooltip, TooltipContent, TooltipTrigger } from '@lumenleaf/design-system';
import { Check, CircleAlert, Loader2, MoreVertical } from 'lucide-react';
import { useRef, type ReactNode } from 'react';
import type { SaveStatus } from './useAttemptUpdate';

export interface SaveStatusBarProps {
  status: SaveStatus;
  onExport(): void;
  onImport(file: File): void;
  onRetry(): void;
}

const STATES: Record<SaveStatus, { text: string; tooltip: string; className: string; icon: ReactNode }> = {
  saving: { text: 'Saving...', tooltip: 'Saving your changes...', className: 'lmf-text-blue-600', icon: <Loader2 className="lmf-h-4 lmf-w-4 lmf-animate-spin" /> },
  saved: { text: 'Saved', tooltip: 'All changes saved', className: 'lmf-text-green-700', icon: <Check className="lmf-h-4 lmf-w-4" /> },
  error: { text: 'Save failed', tooltip: 'Failed to save. Your changes may not be saved.', className: 'lmf-bg-red-600 lmf-text-white', icon: <CircleAlert className="lmf-h-4 lmf-w-4" /> },
  idle: { text: 'Up to date', tooltip: 'All changes are saved', className: 'lmf-text-muted-foreground', icon: <Check className="lmf-h-4 lmf-w-4" /> },
};

export function SaveStatusBar({ status, onExport, onImport, onRetry }: SaveStatusBarProps) {
  const chooser = useRef<HTMLInputElement>(null);
  const state = STATES[status];
  return (
    <div className="lmf-flex lmf-flex-wrap lmf-items-center lmf-gap-2" data-testid="save-status-bar" data-status={status}>
      <Tooltip>
        <TooltipTrigger asChild>
          <span role="status" className={cn('lmf-inline-flex lmf-items-center lmf-gap-1 lmf-rounded lmf-px-2 lmf-py-1 lmf-text-sm', state.className)}>
            {state.icon}
            {state.text}
          </span>
        </TooltipTrigger>
        <TooltipContent>{state.tooltip}</TooltipContent>
      </Tooltip>
      {status === 'error' && (
        <>
          <Button size="sm" variant="outline" onClick={onRetry}>
            Retry saving
          </Button>
          <Button size="sm" variant="outline" onClick={onExport}>
            Back up your work
          </Button>
        </>
      )}
      <DropdownMenu modal={false}>
        <DropdownMenuTrigger asChild>
          <Button size="icon" variant="ghost" aria-label="Backup options">
            <MoreVertical className="lmf-h-4 lmf-w-4" />
          </Button>
        </DropdownMenuTrigger>
        <DropdownMenuContent align="end">
          <DropdownMenuItem onSelect={onExport}>Download backup</DropdownMenuItem>
          <DropdownMenuItem onSelect={() => chooser.current?.click()}>Restore from backup</DropdownMenuItem>
        </DropdownMenuContent>
      </DropdownMenu>
      <input
        ref={chooser}
        type="file"
        accept=".json"
        className="lmf-hidden"
        data-testid="backup-file-chooser"
        onChange={(event) => {
          const file = event.target.files?.[0];
          // Cleared, so that choosing the same file again is a new choice.
          event.target.value = '';
          if (file) onImport(file);
        }}
      />
    </div>
  );
}
