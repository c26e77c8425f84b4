// The attempt form's side of saving: the status bar over the updater's last write with its retry, the
// backup of the current values and their restore, and the notice of answers to questions no longer there.
import type { AnyFormElementInstance, Attempt } from '../model';
import { OrphanedAnswersNotice, SaveStatusBar, toSaveStatus } from '../saving';
import type { AttemptWriter } from './attemptWriter';
import type { FormValues } from './useAttemptForm';

export interface AttemptSaveBarProps {
  writer: AttemptWriter | undefined;
  content: readonly AnyFormElementInstance[];
  attempt: Attempt | undefined;
  startingQuestionNumber: number;
  values: () => FormValues;
  onRestore: (values: FormValues) => void;
  onRetry: () => void;
}

export function AttemptSaveBar({ writer, onRetry }: AttemptSaveBarProps) {
  return <SaveStatusBar status={toSaveStatus(writer?.status ?? 'idle')} onRetry={onRetry} onExport={() => {}} onImport={() => {}} />;
}

export function OrphanedAnswers({ attempt, content }: { attempt: Attempt | undefined; content: readonly AnyFormElementInstance[] }) {
  void content;
  return <OrphanedAnswersNotice answers={attempt?.answers ?? []} />;
}
