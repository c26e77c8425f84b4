// The attempt form's state: its values on the kit's form library, checked by the form schema; hydration
// once from the attempt; one stable way for every element to report a value; and the autosave.
import { useForm, type UseFormReturn } from '@lumenleaf/design-system';
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { groupRequirements, type Answer, type AnyFormElementInstance, type Attempt } from '../model';
import type { AttemptWriter } from './attemptWriter';
import { createAutosaveScheduler, type AutosaveScheduler } from './autosaveScheduler';
import { buildFormSchema, formErrors } from './formSchema';
import { answersFromValues, hydratedValues, lockedAnswerIds, saveChange } from './formValues';

declare global {
  interface Window {
    /** Set once an attempt's answers are in the form; tests and benchmarks wait for it. */
    __hasHydratedAttempt?: boolean;
  }
}
if (typeof window !== 'undefined') window.__hasHydratedAttempt = false;

export type AttemptFormState = 'loading' | 'waitingAttempt' | 'hydrating' | 'ready';
export type FormValues = Record<string, unknown>;

export interface UseAttemptFormOptions {
  content: readonly AnyFormElementInstance[] | undefined;
  currentAttempt: Attempt | undefined;
  attemptId: string | undefined;
  writer: AttemptWriter | undefined;
  previewMode: boolean;
  isDataLoading: boolean;
  /** A save found the attempt submitted meanwhile: the fresh copy, to be shown as it is. */
  onFoundSubmitted: (fresh: Attempt) => void;
}

export interface AttemptForm {
  form: UseFormReturn<FormValues>;
  state: AttemptFormState;
  locked: ReadonlySet<string>;
  /** The values the elements start from: the hydrated ones, and any restored since. */
  shownValues: FormValues;
  /** Counts restores: an element drawn again after one starts from the restored value (an editor loads its start once). */
  restores: number;
  submitValue: (fieldId: string, value: unknown, autosave?: boolean) => void;
  /** Puts several values in at once (a restored backup), with one autosave when asked. */
  setValues: (values: FormValues, autosave: boolean) => void;
  autosave: AutosaveScheduler;
  /** The answers the current values make, on top of the stored ones. */
  currentAnswers: () => Answer[];
}

export function useAttemptForm({ content, currentAttempt, attemptId, writer, previewMode, isDataLoading, onFoundSubmitted }: UseAttemptFormOptions): AttemptForm {
  const elements = useMemo(() => content ?? [], [content]);
  const schema = useMemo(() => buildFormSchema(elements), [elements]);
  const sectionIds = useMemo(() => groupRequirements(elements).map((requirement) => requirement.group.id), [elements]);
  const form = useForm<FormValues>({
    mode: 'onSubmit',
    reValidateMode: 'onChange',
    resolver: async (values) => {
      const errors = formErrors(schema, values);
      const entries = Object.entries(errors).map(([id, message]) => [id, { type: 'custom', message }]);
      return entries.length === 0 ? { values, errors: {} } : { values: {}, errors: Object.fromEntries(entries) };
    },
  });

  const [hydrated, setHydrated] = useState(false);
  const [locked, setLocked] = useState<ReadonlySet<string>>(new Set());
  const [shownValues, setShownValues] = useState<FormValues>({});
  const [restores, setRestores] = useState(0);

  const hasAttempt = !!currentAttempt?.id && (previewMode || currentAttempt.id === attemptId);
  let state: AttemptFormState;
  if (!content || isDataLoading) state = 'loading';
  else if (!previewMode && !hasAttempt) state = 'waitingAttempt';
  else state = hydrated ? 'ready' : 'hydrating';

  // Hydration runs once: later copies of the attempt (each save refreshes it) must not overwrite typing.
  useEffect(() => {
    if (hydrated || state !== 'hydrating') return;
    const answers = previewMode ? (currentAttempt?.answers ?? []) : (currentAttempt?.answers ?? []);
    const values = hydratedValues(elements, answers);
    form.reset(values);
    setShownValues(values);
    setLocked(lockedAnswerIds(answers));
    setHydrated(true);
    window.__hasHydratedAttempt = true;
  }, [hydrated, state, previewMode, currentAttempt, elements, form]);

  const latest = useRef({ ready: false, attemptId, writer, currentAttempt, locked, elements, onFoundSubmitted, sectionIds });
  latest.current = { ready: state === 'ready', attemptId, writer, currentAttempt, locked, elements, onFoundSubmitted, sectionIds };

  const currentAnswers = useCallback(() => {
    const { elements: list, currentAttempt: stored, locked: lockedIds } = latest.current;
    return answersFromValues(list, form.getValues(), stored?.answers ?? [], lockedIds);
  }, [form]);

  const autosave = useMemo(
    () =>
      createAutosaveScheduler(async () => {
        const { ready, attemptId: id, writer: write } = latest.current;
        if (!id || !write || !ready) return;
        const answers = currentAnswers();
        await write.mutateAsync({
          buildUpdates: (fresh) => {
            const change = saveChange(fresh, answers);
            if (!change) latest.current.onFoundSubmitted(fresh);
            return change;
          },
        });
      }),
    [currentAnswers],
  );
  useEffect(() => () => autosave.dispose(), [autosave]);

  const revalidate = useCallback(
    (fieldIds: string[]) => {
      // After a submission every change checks the sections again too.
      const names = form.formState.isSubmitted ? [...fieldIds, ...latest.current.sectionIds] : fieldIds;
      void form.trigger(names);
    },
    [form],
  );

  const submitValue = useCallback(
    (fieldId: string, value: unknown, autosaveFlag = true) => {
      if (!latest.current.ready) return;
      form.setValue(fieldId, value, { shouldDirty: true });
      revalidate([fieldId]);
      if (autosaveFlag) autosave.schedule();
    },
    [form, autosave, revalidate],
  );

  const setValues = useCallback(
    (values: FormValues, autosaveFlag: boolean) => {
      for (const [id, value] of Object.entries(values)) form.setValue(id, value, { shouldDirty: true });
      setShownValues((shown) => ({ ...shown, ...values }));
      setRestores((count) => count + 1);
      revalidate(Object.keys(values));
      if (autosaveFlag && latest.current.ready && Object.keys(values).length > 0) autosave.schedule();
    },
    [form, autosave, revalidate],
  );

  return { form, state, locked, shownValues, restores, submitValue, setValues, autosave, currentAnswers };
}
