import { render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it } from 'vitest';
import { CriteriaBreakdown, CriteriaList } from './CriteriaDisplays';
import { InGroupContext, QuestionFrame } from './QuestionFrame';
import { QuestionHeader } from './QuestionHeader';
import { StandardReview } from './StandardReview';
import { answer, element } from './testRecords';

describe('the question header', () => {
  it.each([
    ['3', '3', 'Question 3'],
    ['2b', 'B', 'Question 2b'],
    ['12', '12', 'Question 12'],
  ])('shows number %s with the badge %s', (number, badge, heading) => {
    const { container } = render(<QuestionHeader questionNumber={number} />);
    expect(container.querySelector('[aria-hidden="true"]')).toHaveTextContent(new RegExp(`^${badge}$`));
    expect(screen.getByRole('heading')).toHaveTextContent(heading);
  });

  it('shows nothing without a number, and the marks summary only when asked', () => {
    expect(render(<QuestionHeader questionNumber={null} />).container).toBeEmptyDOMElement();
    render(<QuestionHeader questionNumber="1" maxMarks={3} passMark={2} gradeContribution={2} />);
    expect(screen.queryByText(/for Satisfactory/)).toBeNull();
    render(<QuestionHeader questionNumber="2" maxMarks={3} passMark={2} gradeContribution={2.5} showGradingSummary />);
    expect(screen.getByText(/2 of 3 for Satisfactory/)).toHaveTextContent('Weighting 2.5');
  });
});

describe('the question frame', () => {
  const question = element({ extraAttributes: { labelHtml: '<p>Name the <em>river</em></p>', required: true, helperText: 'One word' } });

  it('draws the label with its required mark, the content and the helper text', () => {
    render(
      <QuestionFrame elementInstance={question} questionNumber="4" isInvalid>
        <input aria-label="answer" />
      </QuestionFrame>,
    );
    expect(screen.getByRole('heading')).toHaveTextContent('Question 4');
    expect(screen.getByText('river').tagName).toBe('EM');
    expect(screen.getByLabelText('required')).toHaveTextContent('*');
    expect(screen.getByRole('textbox', { name: 'answer' })).toBeInTheDocument();
    expect(screen.getByText('One word')).toHaveClass('lmf-text-destructive');
  });

  it('folds a carried-over question under its header until the header is clicked', async () => {
    render(
      <QuestionFrame elementInstance={question} questionNumber="4" isAutofilled>
        <p>Body</p>
      </QuestionFrame>,
    );
    expect(screen.queryByText('Body')).toBeNull();
    await userEvent.click(screen.getByRole('button', { expanded: false }));
    expect(screen.getByText('Body')).toBeInTheDocument();
    expect(screen.getByText('Auto-filled')).toBeInTheDocument();
  });

  it.each([
    ['without a number', null, false],
    ['inside a group that hides the headers', '4', true],
  ])('shows no header %s, and is never folded', (_, number, inGroup) => {
    render(
      <InGroupContext.Provider value={inGroup}>
        <QuestionFrame elementInstance={question} questionNumber={number} isAutofilled>
          <p>Body</p>
        </QuestionFrame>
      </InGroupContext.Provider>,
    );
    expect(screen.queryByRole('heading')).toBeNull();
    expect(screen.getByText('Body')).toBeInTheDocument();
  });

  it('leaves out a label that holds no text once its tags are gone', () => {
    render(<QuestionFrame elementInstance={element({ extraAttributes: { labelHtml: '<p><br></p>', required: true } })} questionNumber="1" />);
    expect(screen.queryByLabelText('required')).toBeNull();
  });
});

describe('criteria', () => {
  const criterion = (id: string, marks: number) => ({ id, criteria: `Criterion ${id}`, marks });
  const marked = element({ extraAttributes: { criteria: [criterion('a', 3), criterion('b', 1), criterion('c', 1), criterion('d', 2)] } });

  it('shows what each criterion of a marked answer met', () => {
    render(<CriteriaBreakdown element={marked} answer={{ criterionResults: [{ criterionId: 'a', marks: 0 }, { criterionId: 'c', marks: 1 }] }} />);
    const row = (text: string) => screen.getByText(text).closest('li')!;
    expect(row('Criterion a')).toHaveTextContent('0 / 3');
    expect(within(row('Criterion a')).getByLabelText('Criterion not met')).toBeInTheDocument();
    expect(row('Criterion b')).toHaveTextContent('Not marked');
    expect(within(row('Criterion b')).getByLabelText('Criterion not marked')).toBeInTheDocument();
    expect(row('Criterion c')).toHaveTextContent('Met');
    expect(within(row('Criterion c')).getByLabelText('Criterion met')).toBeInTheDocument();
    expect(row('Criterion d')).toHaveTextContent('– / 2');
  });

  it('lists the criteria with the worth of those not worth 1, and nothing without criteria', () => {
    render(<CriteriaList element={marked} />);
    expect(screen.getByText('Marking Criteria:')).toBeInTheDocument();
    expect(screen.getAllByRole('listitem').map((item) => item.textContent)).toEqual(['Criterion a (3)', 'Criterion b', 'Criterion c', 'Criterion d (2)']);
    expect(render(<CriteriaBreakdown element={element({})} />).container).toBeEmptyDOMElement();
  });
});

describe('the standard review', () => {
  const question = element({ maxMarks: 1, passMark: 1, correctAnswer: 'Murray' });
  const answerBox = () => document.querySelector('[data-answer-box]')!;

  it.each([
    ['a passed answer', { answer: 'Murray', marks: 1 }, '1 / 1 ✓ Satisfactory', 'lmf-bg-green-50'],
    ['a failed answer', { answer: 'Nile', marks: 0 }, '0 / 1 ✗ Not Yet Satisfactory', 'lmf-bg-red-50'],
  ])('grades %s once marking is complete', (_, members, grade, colour) => {
    render(<StandardReview elementInstance={question} questionNumber="1" studentAnswer={answer(members)} isMarkingComplete />);
    expect(screen.getByText(grade)).toBeInTheDocument();
    expect(answerBox()).toHaveClass(colour);
  });

  it('says an answer without marks has not been graded yet, or shows only its feedback', () => {
    const { unmount } = render(<StandardReview elementInstance={question} questionNumber="1" studentAnswer={answer({ answer: 'x', marks: null })} isMarkingComplete />);
    expect(screen.getByText('This question has not been graded yet.')).toBeInTheDocument();
    expect(answerBox()).toHaveClass('lmf-bg-gray-50');
    unmount();
    render(<StandardReview elementInstance={question} questionNumber="1" studentAnswer={answer({ answer: 'x', notes: '<p>Check the map</p>' })} isMarkingComplete />);
    expect(screen.getByText('Check the map')).toBeInTheDocument();
    expect(screen.queryByText('This question has not been graded yet.')).toBeNull();
    expect(screen.queryByText('Grade:')).toBeNull();
  });

  it('shows no grade before marking is complete, and the expected answer only when asked after it', () => {
    const { unmount } = render(<StandardReview elementInstance={question} questionNumber="1" studentAnswer={answer({ marks: 1 })} showExpectedAnswer />);
    expect(screen.getByText('No answer provided')).toBeInTheDocument();
    expect(screen.queryByText('Grade:')).toBeNull();
    expect(screen.queryByText('Expected Answer')).toBeNull();
    unmount();
    render(<StandardReview elementInstance={question} questionNumber="1" studentAnswer={answer({ answer: 'Nile', marks: 0 })} isMarkingComplete showExpectedAnswer />);
    expect(screen.getByText('Expected Answer').nextElementSibling).toHaveTextContent('Murray');
  });
});
