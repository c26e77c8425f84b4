import { fireEvent, render, screen } from '@testing-library/react';
import { expect, test, vi } from 'vitest';
import type { AnyFormElementInstance } from '../../model';
import { formElementOf } from '../registry';

test('a required short text emptied after "abc" shows invalid and leaves "abc" in the form; Enter is swallowed', () => {
  const element = { id: 'q1', type: 'TextField', passMark: 1, maxMarks: 1, gradeContribution: 1, extraAttributes: { required: true, placeholder: 'Answer' } } as AnyFormElementInstance;
  const submitValue = vi.fn();
  const Form = formElementOf('TextField')!.formComponent;
  render(<Form elementInstance={element} questionNumber="1" submitValue={submitValue} />);
  const input = screen.getByRole('textbox');
  fireEvent.change(input, { target: { value: 'abc' } });
  fireEvent.change(input, { target: { value: '' } });
  expect(submitValue.mock.calls).toEqual([['q1', 'abc']]);
  expect(input.getAttribute('aria-invalid')).toBe('true');
  const enter = new KeyboardEvent('keydown', { key: 'Enter', bubbles: true, cancelable: true });
  input.dispatchEvent(enter);
  expect(enter.defaultPrevented).toBe(true);
});

test('TextAreaField is served by the rich-text object', () => {
  expect(formElementOf('TextAreaField')).toBe(formElementOf('RichTextField'));
});
