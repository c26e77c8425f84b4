import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Attempt } from '../model';
import type { AttemptFormWrite, AttemptWriter } from './attemptWriter';
import { FormSubmitComponent } from './FormSubmitComponent';
import { attempt, element } from './testAttempts';

// The status bar and the backups are the saving library's, tested with it.
vi.mock('./AttemptSaveBar', () => ({ AttemptSaveBar: () => null, OrphanedAnswers: () => null }));

const content = [
  element('q1', 'TextField', { extraAttributes: { required: true, placeholder: 'First' } }),
  element('q2', 'TextField', { extraAttributes: { placeholder: 'Second' } }),
  element('q3', 'TextField', { extraAttributes: { placeholder: 'Third' } }),
];

/** A service of one attempt: each write builds on its copy, which it then keeps. */
function fakeService(stored: Attempt) {
  let copy = stored;
  const writes: { action?: string; change: Record<string, unknown> | null | undefined }[] = [];
  const writer: AttemptWriter = {
    status: 'idle',
    mutateAsync: vi.fn(async (write: AttemptFormWrite) => {
      const change = write.buildUpdates ? write.buildUpdates(copy) : write.updates;
      writes.push({ action: write.action, change });
      if (change) copy = { ...copy, ...change } as Attempt;
    }),
  };
  return { writer, writes, set: (next: Partial<Attempt>) => (copy = { ...copy, ...next }) };
}

const stored = attempt({
  id: 'a1',
  answers: [
    { id: 's1', contentId: 'q1', answer: 'kept', marks: 1, notes: '<p>seen</p>', isAutofilled: false },
    { id: 's3', contentId: 'q3', answer: 'locked answer', isAutofilled: true },
  ],
});

function renderForm(service = fakeService(stored), current: Attempt = stored) {
  const onNavigate = vi.fn();
  const view = render(<FormSubmitComponent content={content} attemptId="a1" currentAttempt={current} updateAttemptMutation={service.writer} onNavigate={onNavigate} />);
  return { ...service, onNavigate, view };
}

const type = (placeholder: string, value: string) => fireEvent.change(screen.getByPlaceholderText(placeholder), { target: { value } });

// A busy machine takes a while to draw the form; its timers are fake, so only the test's own limit is longer.
describe('the attempt form', { timeout: 20_000 }, () => {
  beforeEach(() => {
    vi.useFakeTimers();
    // jsdom lays nothing out and cannot scroll.
    Element.prototype.scrollIntoView = vi.fn();
  });
  afterEach(() => vi.useRealTimers());

  it('hydrates once, shows a locked answer by its review, and saves two quick changes once', async () => {
    const { writes, view } = renderForm();
    expect(view.container.querySelector('[data-answer-loaded="true"]')).not.toBeNull();
    expect(window.__hasHydratedAttempt).toBe(true);
    expect(screen.getByPlaceholderText('First')).toHaveValue('kept');
    expect(screen.queryByPlaceholderText('Third')).toBeNull();
    expect(document.querySelector('[data-content-id="q3"]')).toHaveTextContent('Question 3');

    type('First', 'one');
    await act(() => vi.advanceTimersByTimeAsync(500));
    type('Second', 'two');
    await act(() => vi.advanceTimersByTimeAsync(999));
    expect(writes).toHaveLength(0);
    await act(() => vi.advanceTimersByTimeAsync(1));
    expect(writes).toHaveLength(1);
    expect(writes[0]!.change).toMatchObject({
      submitted: false,
      answers: [
        { id: 's1', contentId: 'q1', answer: 'one', marks: 1, notes: '<p>seen</p>', isAutofilled: false },
        { id: 's3', contentId: 'q3', answer: 'locked answer', isAutofilled: true },
        { contentId: 'q2', answer: 'two', isAutofilled: false },
      ],
    });
  });

  it('sends nothing when the attempt was submitted elsewhere, and shows it submitted', async () => {
    const service = fakeService(stored);
    renderForm(service);
    service.set({ submitted: true, submittedAt: 5 });
    type('Second', 'late');
    await act(() => vi.advanceTimersByTimeAsync(1000));
    expect(service.writes).toEqual([{ action: undefined, change: null }]);
    expect(screen.getByTestId('submitted-attempt')).toBeInTheDocument();
  });

  it('refuses a submission with a required field empty, and submits once it is filled', async () => {
    const { writes, onNavigate } = renderForm(fakeService(attempt({ id: 'a1' })), attempt({ id: 'a1' }));
    fireEvent.click(screen.getByRole('button', { name: 'Submit Online Assessment' }));
    await act(() => vi.advanceTimersByTimeAsync(10));
    expect(writes).toHaveLength(0);
    expect(screen.getByText('This field is required')).toBeInTheDocument();
    expect(document.querySelector('[data-content-id="q1"]')).toHaveAttribute('data-invalid-ring', 'true');

    type('First', 'answer');
    await act(() => vi.advanceTimersByTimeAsync(10));
    fireEvent.click(screen.getByRole('button', { name: 'Submit Online Assessment' }));
    await act(() => vi.advanceTimersByTimeAsync(10));
    const submitted = writes.find((write) => write.action === 'submitted');
    expect(submitted?.change).toMatchObject({ submitted: true, submittedAt: expect.any(Number) });
    // The change's autosave was cancelled: the submission carries the answer itself.
    expect(writes.filter((write) => write.action !== 'submitted')).toHaveLength(0);
    expect(onNavigate).not.toHaveBeenCalled();
    await act(() => vi.advanceTimersByTimeAsync(1000));
    expect(onNavigate).toHaveBeenCalledWith('/');
  });
});
