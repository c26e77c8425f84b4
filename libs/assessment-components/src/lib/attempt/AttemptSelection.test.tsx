import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { AttemptSelection, type AttemptSelectionProps } from './AttemptSelection';
import { attempt, element } from './testAttempts';

// The canvas of the celebration has nothing to draw on in jsdom.
vi.mock('react-confetti', () => ({ default: () => null }));

const content = [element('q1', 'TextField', { passMark: 1 }), element('q2', 'RichTextField', { extraAttributes: { defaultValue: '<p>T</p>' } })];

function renderSelection(props: Partial<AttemptSelectionProps> = {}) {
  const navigate = vi.fn();
  const onCreateAttempt = vi.fn(async () => [{ id: 'new1' }]);
  render(
    <AttemptSelection
      assessmentId="x1"
      userid={7}
      navigate={navigate}
      onGetAttempts={async () => []}
      onGetAssessmentContent={async () => ({ content, learnerInstructions: '<p>Read <b>all</b></p><script>window.ran=1</script>' })}
      onCreateAttempt={onCreateAttempt}
      {...props}
    />,
  );
  return { navigate, onCreateAttempt };
}

describe('the attempt list', () => {
  it('starts a new attempt with what carries over from the best marked attempt, then opens it', async () => {
    const best = attempt({
      id: 'old',
      created: 1,
      submitted: true,
      submittedAt: 5,
      isMarkingComplete: true,
      finalGrade: 0,
      passMark: 2,
      allowedAttempts: 3,
      answers: [{ contentId: 'q1', type: 'TextField', answer: 'carried', marks: 1, isAutofilled: false }],
    });
    const { navigate, onCreateAttempt } = renderSelection({ onGetAttempts: async () => [best] });
    expect(await screen.findByText('Read')).toBeInTheDocument();
    expect((window as { ran?: number }).ran).toBeUndefined();
    expect(screen.getByText('All Attempts')).toBeInTheDocument();
    await userEvent.click(screen.getByText('Start New Attempt'));
    await vi.waitFor(() => expect(navigate).toHaveBeenCalledWith('/attempt/new1'));
    const request = (onCreateAttempt.mock.calls[0] as unknown[])[0] as { answers: { contentId: string; isAutofilled: boolean }[]; moodleUserId: string; submitted: boolean };
    expect(request.moodleUserId).toBe('7');
    expect(request.submitted).toBe(false);
    expect(request.answers.map((answer) => [answer.contentId, answer.isAutofilled])).toEqual([
      ['q1', true],
      ['q2', false],
    ]);
  });

  it('shows the creation failure, and the read failure with Retry', async () => {
    renderSelection({ onCreateAttempt: async () => [] });
    expect(await screen.findByText('All Attempts')).toBeInTheDocument();
    expect(screen.getByText('No previous attempts found')).toBeInTheDocument();
    await userEvent.click(screen.getByText('Start New Attempt'));
    expect(await screen.findByText('Error: Failed to create attempt - no ID returned')).toBeInTheDocument();

    renderSelection({ onGetAttempts: async () => Promise.reject(new Error('Attempt API request failed (500)')) });
    expect(await screen.findByText('Error: Attempt API request failed (500)')).toBeInTheDocument();
    expect(screen.getAllByRole('button', { name: 'Retry' }).length).toBeGreaterThan(0);
  });

  it('says when the assessment could not be read, and celebrates a pass until turned off', async () => {
    const passed = attempt({ id: 'p', created: 2, submitted: true, submittedAt: 3, isMarkingComplete: true, finalGrade: 3, passMark: 2, maxMarks: 4 });
    window.localStorage.removeItem('confetti-enabled');
    renderSelection({ onGetAttempts: async () => [passed] });
    expect(await screen.findByText('Attempt 1 - Assessment Completed')).toBeInTheDocument();
    expect(screen.getByText('3 / 4 marks (75%)')).toBeInTheDocument();
    expect(screen.getByTestId('attempt-celebration')).toBeInTheDocument();
    await userEvent.click(screen.getByRole('button', { name: 'Disable confetti celebrations' }));
    expect(window.localStorage.getItem('confetti-enabled')).toBe('false');
    expect(screen.queryByTestId('attempt-celebration')).toBeNull();
    expect(screen.getByRole('button', { name: 'Enable confetti celebrations' })).toBeInTheDocument();
  });

  it('leads with "Assessment unavailable" when the content read fails', async () => {
    renderSelection({ onGetAssessmentContent: async () => Promise.reject(new Error('down')) });
    expect(await screen.findByText('Assessment unavailable')).toBeInTheDocument();
  });
});
