// What the update prompt decides and shows, as pure functions over the shell's answers.

/** The answer of the shell's `updater_check`. */
export interface UpdateInfo {
  available: boolean;
  version: string | null;
  current_version: string;
  notes: string | null;
  pub_date: string | null;
  mandatory: boolean;
}

/** The payload of the shell's `update-progress` event. */
export interface UpdateProgress {
  downloaded: number;
  total: number | null;
  percentage: number;
}

export type UpdatePhase = 'idle' | 'prompt' | 'downloading' | 'installing' | 'error';

export const INITIAL_CHECK_DELAY_MS = 10_000;
export const POST_LOGIN_CHECK_DELAY_MS = 5_000;
export const RECHECK_INTERVAL_MS = 14_400_000;

/** Whether an answer opens the prompt: a version the user has not put aside, unless it is required. */
export function shouldOffer(info: UpdateInfo, dismissedVersion: string | null): boolean {
  return info.available && !!info.version && (info.mandatory || info.version !== dismissedVersion);
}

export function describeUpdateError(error: string | null | undefined): string {
  return `The update could not be installed: ${error || 'unknown error'}`;
}

/** The rejection of a command as text: the shell rejects with the text itself. */
export function rejectionText(reason: unknown): string {
  return typeof reason === 'string' ? reason : String(reason);
}

export function dialogTitle(update: UpdateInfo): string {
  return update.mandatory ? 'Update required' : 'Update available';
}

export function dialogDescription(update: UpdateInfo): string {
  const text = `Version ${update.version} is available — you have ${update.current_version}.`;
  return update.mandatory ? `${text} This update is required to continue using the app.` : text;
}

/** Bytes as mebibytes with exactly one decimal: 5,767,168 bytes read "5.5". */
export function mebibytes(bytes: number): string {
  return (bytes / 1_048_576).toFixed(1);
}

export function progressValue(progress: UpdateProgress | null): number {
  return progress?.percentage ?? 0;
}

export function progressText(phase: UpdatePhase, progress: UpdateProgress | null): string {
  if (phase === 'installing' || progressValue(progress) >= 100) return 'Verifying and installing… the app will restart.';
  if (progress?.total) return `Downloading… ${mebibytes(progress.downloaded)} MB of ${mebibytes(progress.total)} MB`;
  return 'Downloading…';
}

/** Close requests (the corner control, Escape) put the prompt aside only when nothing runs and it is optional. */
export function canDismiss(phase: UpdatePhase, update: UpdateInfo | null): boolean {
  return phase !== 'downloading' && phase !== 'installing' && !update?.mandatory;
}
