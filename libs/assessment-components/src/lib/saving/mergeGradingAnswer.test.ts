import { describe, expect, it } from 'vitest';
import type { Answer } from '../model';
import { mergeGradingAnswer, type GradingChange } from './mergeGradingAnswer';

const stored: Answer = { id: 'a1', contentId: 'q1', type: 'TextField', answer: '<p>mine</p>', marks: 1, notes: '<p>good</p>', uploadIds: ['u1'], isAutofilled: false };

describe('mergeGradingAnswer', () => {
  it.each<[string, Answer | undefined, GradingChange, Partial<Answer>]>([
    ['a question without a stored answer gets one with answer null and no uploads', undefined, { contentId: 'q2', marks: 2 }, { contentId: 'q2', answer: null, marks: 2, notes: null, uploadIds: [], criterionResults: null, feedbackDocumentIds: null }],
    ['a new answer keeps the change’s answer and uploads', undefined, { contentId: 'q2', answer: 'x', uploadIds: ['f'] }, { answer: 'x', uploadIds: ['f'] }],
    ['marks only keep the stored notes and the learner’s answer', stored, { contentId: 'q1', marks: 0 }, { ...stored, marks: 0, notes: '<p>good</p>', answer: '<p>mine</p>', annotations: null }],
    ['the change’s answer does not replace a stored one', stored, { contentId: 'q1', answer: 'other', notes: null }, { answer: '<p>mine</p>', notes: null, marks: 1 }],
    ['resolve adds members from the stored answer', stored, { contentId: 'q1', resolve: (a) => ({ feedbackDocumentIds: [...(a?.uploadIds ?? []), 'fb'] }) }, { feedbackDocumentIds: ['u1', 'fb'], marks: 1 }],
  ])('%s', (_, before, change, expected) => {
    expect(mergeGradingAnswer(before, change)).toMatchObject(expected);
  });
});
