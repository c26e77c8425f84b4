// Stand-ins for the library's views inside the assessment pages, until the attempt selection, the attempt
// form and the teacher preview arrive: each takes the same host its view will take and shows what it read
// through it, so the frame, the reads, the redirects and the writes can be used already.
import { SaveStatusBar, useAttemptUpdate } from '@lumenleaf/assessment-components';
import { Button } from '@lumenleaf/design-system';
import { useEffect, useMemo, useState } from 'react';
import type { AttemptFormHost, AttemptSelectionHost, TeacherPreviewHost } from './hosts';

function useHostRead<T>(read: () => Promise<T>): { value?: T; error?: string } {
  const [state, setState] = useState<{ value?: T; error?: string }>({});
  useEffect(() => {
    let live = true;
    read().then(
      (value) => live && setState({ value }),
      (error: unknown) => live && setState({ error: error instanceof Error ? error.message : String(error) }),
    );
    return () => {
      live = false;
    };
  }, [read]);
  return state;
}

export function AttemptSelectionBody({ host }: { host: AttemptSelectionHost }) {
  const attempts = useHostRead(host.getAttempts);
  const [failure, setFailure] = useState<string>();
  const start = async () => {
    try {
      const [created] = await host.createAttempt();
      if (created) host.navigate(`/attempt/${encodeURIComponent(created.id)}`);
    } catch (error) {
      setFailure(error instanceof Error ? error.message : String(error));
    }
  };
  return (
    <div data-testid="attempt-selection" className="lmf-flex lmf-flex-col lmf-gap-2">
      <p>{attempts.error ?? `${attempts.value?.length ?? 0} attempts`}</p>
      <Button onClick={() => void start()}>Start attempt</Button>
      {failure && <p role="alert">{failure}</p>}
    </div>
  );
}

/** Saves the attempt's answers as they stand through the attempt updater, with the status bar. */
export function AttemptFormBody({ host }: { host: AttemptFormHost }) {
  const baseKey = useMemo(() => ['attempts', host.attemptId], [host.attemptId]);
  const updater = useAttemptUpdate({
    baseKey,
    singleAttemptQueryFn: host.getAttempt,
    currentAttemptId: host.attemptId,
    updateFn: (updates, action) => host.updateAttempt(host.attemptId, updates, action),
  });
  const [writes, setWrites] = useState(0);
  const save = () =>
    updater.updateAttemptMutation.mutateAsync({ buildUpdates: (fresh) => ({ answers: fresh.answers }) }).then(
      () => setWrites((count) => count + 1),
      () => undefined,
    );
  return (
    <div data-testid="attempt-form" data-attempt-id={host.attemptId} data-writes={writes} className="lmf-flex lmf-flex-col lmf-gap-2">
      <SaveStatusBar status={updater.saveStatus} onRetry={() => void save()} onExport={() => undefined} onImport={() => undefined} />
      <Button onClick={() => void save()}>Save</Button>
      {updater.error && <p role="alert">{updater.error.message}</p>}
    </div>
  );
}

export function TeacherPreviewBody({ host }: { host: TeacherPreviewHost }) {
  const assessment = useHostRead(host.getAssessment);
  return (
    <div data-testid="teacher-preview">
      <p>{assessment.error ?? `${assessment.value?.content?.length ?? 0} elements`}</p>
    </div>
  );
}
