// The update prompt: offers a newer release the shell found, shows the download's progress while
// the shell downloads, verifies and starts the installer, and the failure when it could not.
import { isNativeShell } from '@lumenleaf/shell-bridge';
import { authSelectors, useAppSelector } from '@lumenleaf/state';
import {
  Button,
  Dialog,
  DialogContent,
  DialogDescription,
  DialogFooter,
  DialogHeader,
  DialogTitle,
  Progress,
} from '@lumenleaf/design-system';
import {
  canDismiss,
  describeUpdateError,
  dialogDescription,
  dialogTitle,
  progressText,
  progressValue,
} from './updateRules';
import { nativeUpdaterShell, type UpdaterShell } from './updaterShell';
import { useAppUpdater } from './useAppUpdater';

/** Mounted once by the page's root, outside the sign-in gate; nothing outside the native shell. */
export function AppUpdater() {
  const accessToken = useAppSelector(authSelectors.getAccessToken);
  if (!isNativeShell()) return null;
  return <UpdatePrompt accessToken={accessToken || null} shell={nativeUpdaterShell} />;
}

export interface UpdatePromptProps {
  /** The signed-in user's access token as the store holds it; null before sign-in. */
  accessToken: string | null;
  shell: UpdaterShell;
}

export function UpdatePrompt({ accessToken, shell }: UpdatePromptProps) {
  const { phase, update, progress, error, install, dismiss } = useAppUpdater(accessToken, shell);
  if (phase === 'idle' || !update) return null;

  const busy = phase === 'downloading' || phase === 'installing';
  const optional = !update.mandatory;
  return (
    <Dialog
      open
      onOpenChange={(open) => {
        if (!open && canDismiss(phase, update)) dismiss();
      }}
    >
      <DialogContent
        className="lmf-max-w-md"
        onPointerDownOutside={(event) => event.preventDefault()}
        onInteractOutside={(event) => event.preventDefault()}
      >
        <DialogHeader>
          <DialogTitle>{dialogTitle(update)}</DialogTitle>
          <DialogDescription>{dialogDescription(update)}</DialogDescription>
        </DialogHeader>

        {phase === 'prompt' && update.notes ? (
          <div
            data-testid="update-notes"
            className="lmf-max-h-40 lmf-overflow-y-auto lmf-whitespace-pre-wrap lmf-rounded-md lmf-bg-muted lmf-p-3 lmf-text-sm"
          >
            {update.notes}
          </div>
        ) : null}

        {busy ? (
          <div className="lmf-grid lmf-gap-2">
            <Progress value={progressValue(progress)} aria-label="Update download" />
            <p className="lmf-text-sm lmf-text-muted-foreground">{progressText(phase, progress)}</p>
          </div>
        ) : null}

        {phase === 'error' ? (
          <p role="alert" className="lmf-break-words lmf-text-sm lmf-text-destructive">
            {describeUpdateError(error)}
          </p>
        ) : null}

        {phase === 'prompt' ? (
          <Choices optional={optional} dismissLabel="Later" actLabel="Install now" onDismiss={dismiss} onAct={install} />
        ) : null}
        {phase === 'error' ? (
          <Choices optional={optional} dismissLabel="Close" actLabel="Try again" onDismiss={dismiss} onAct={install} />
        ) : null}
      </DialogContent>
    </Dialog>
  );
}

interface ChoicesProps {
  optional: boolean;
  dismissLabel: string;
  actLabel: string;
  onDismiss: () => void;
  onAct: () => void;
}

/** The footer of the prompt and of the error: putting the update aside (when it is optional) or installing. */
function Choices({ optional, dismissLabel, actLabel, onDismiss, onAct }: ChoicesProps) {
  return (
    <DialogFooter>
      {optional ? (
        <Button variant="outline" onClick={onDismiss}>
          {dismissLabel}
        </Button>
      ) : null}
      <Button onClick={onAct}>{actLabel}</Button>
    </DialogFooter>
  );
}
