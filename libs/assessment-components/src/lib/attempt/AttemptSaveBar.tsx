// The attempt form's side of saving: the status bar over the updater's last write with its retry, the
// backup of the current values and their restore, and the notice of answers to questions no longer there.
import { useState } from 'react';
import { selectionGroups, type AnyFormElementInstance, type Attempt } from '../model';
import {
  announceRestored,
  BackupImportDialog,
  chooseBackupFile,
  downloadAttemptBackup,
  orphanedAnswers,
  OrphanedAnswersNotice,
  restoredValues,
  SaveStatusBar,
  toSaveStatus,
  type AttemptBackup,
} from '../saving';
import type { AttemptWriter } from './attemptWriter';
import type { FormValues } from './useAttemptForm';

export interface AttemptSaveBarProps {
  writer: AttemptWriter | undefined;
  content: readonly AnyFormElementInstance[];
  attempt: Attempt | undefined;
  startingQuestionNumber: number;
  values: () => FormValues;
  /** Puts the restored values into the form; the form starts its autosave when some were set. */
  onRestore: (values: FormValues) => void;
  onRetry: () => void;
}

export function AttemptSaveBar({ writer, content, attempt, startingQuestionNumber, values, onRestore, onRetry }: AttemptSaveBarProps) {
  const [importData, setImportData] = useState<AttemptBackup | undefined>();
  const download = () => {
    const current = values();
    const selections = Object.fromEntries(selectionGroups(content).map((group) => [group.id, Array.isArray(current[group.id]) ? (current[group.id] as string[]) : []]));
    downloadAttemptBackup({ attemptId: attempt?.id, moodleUserId: attempt?.moodleUserId, content, values: current, selections });
  };
  return (
    <>
      <SaveStatusBar
        status={toSaveStatus(writer?.status ?? 'idle')}
        onRetry={onRetry}
        onExport={download}
        onImport={(file) => {
          void chooseBackupFile(file, attempt?.moodleUserId).then((backup) => backup && setImportData(backup));
        }}
      />
      <BackupImportDialog
        open={importData !== undefined}
        onOpenChange={(open) => {
          if (!open) setImportData(undefined);
        }}
        importData={importData}
        onConfirm={() => {
          if (!importData) return;
          const restored = restoredValues(importData, content);
          onRestore(restored);
          announceRestored(Object.keys(restored).length);
          setImportData(undefined);
        }}
        onBackupFirst={download}
        type="assessment"
        content={content}
        startingQuestionNumber={startingQuestionNumber}
      />
    </>
  );
}

export function OrphanedAnswers({ attempt, content }: { attempt: Attempt | undefined; content: readonly AnyFormElementInstance[] }) {
  return <OrphanedAnswersNotice answers={orphanedAnswers(attempt?.answers ?? [], content)} />;
}
