// Stand-ins for the library's views inside the assessment pages, until the attempt selection, the attempt
// form and the teacher preview arrive: each takes the same host its view will take and shows what it read
// through it, so the frame, the reads, the redirects and the writes can be used already.
import { Button } from '@lumenleaf/design-system';
import { useEffect, useState } from 'react';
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

export function AttemptFormBody({ host }: { host: AttemptFormHost }) {
  const [saved, setSaved] = useState<string>();
  const save = async () => {
    try {
      const attempt = await host.getAttempt(host.attemptId);
      await host.updateAttempt(host.attemptId, { answers: attempt.answers });
      setSaved('Saved');
    } catch (error) {
      setSaved(error instanceof Error ? error.message : String(error));
    }
  };
  return (
    <div data-testid="attempt-form" data-attempt-id={host.attemptId} className="lmf-flex lmf-flex-col lmf-gap-2">
      <Button onClick={() => void save()}>Save</Button>
      {saved && <p role="status">{saved}</p>}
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
