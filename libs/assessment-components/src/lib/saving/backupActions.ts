// The backup actions as the status bar triggers them, with their toasts: download the work, and read a
// chosen file into a backup ready for the confirmation dialog.
import { toast } from '@lumenleaf/design-system';
import { backupFileName, buildAttemptBackup, downloadJson, readBackup, restoredText, type AttemptBackup, type BackupSource } from './backup';

const AT_TOP_RIGHT = { position: 'top-right' } as const;

export function downloadAttemptBackup(source: BackupSource): void {
  const backup = buildAttemptBackup(source);
  downloadJson(backup, backupFileName(new Date(backup.exportedAt)));
  toast.success('Progress downloaded', { ...AT_TOP_RIGHT, duration: 2000 });
}

/** The chosen file as a backup, or nothing after its failure's toast. */
export async function chooseBackupFile(file: File, attemptMoodleUserId: number | null | undefined): Promise<AttemptBackup | undefined> {
  let text: string;
  try {
    text = await file.text();
  } catch {
    text = '';
  }
  const reading = readBackup(text, attemptMoodleUserId);
  if (reading.backup) return reading.backup;
  toast.error(reading.error, { ...AT_TOP_RIGHT, duration: reading.error.startsWith('This backup') ? 5000 : 3000 });
  return undefined;
}

export function announceRestored(count: number): void {
  toast.success(restoredText(count), { ...AT_TOP_RIGHT, duration: 3000 });
}
