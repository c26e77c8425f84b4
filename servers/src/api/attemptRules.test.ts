import { describe, expect, it } from 'vitest';
import type { WireRecord } from '../db/collections';
import { parseAssessmentSearch } from './assessmentSearch';
import { attemptMarks, mergeLearnerAnswers, newAttemptRefusal, uploadIdsIn } from './attemptRules';

const attempt = (created: number, members: Partial<WireRecord> = {}): WireRecord => ({ id: `t${created}`, created, allowedAttempts: 2, ...members });
const marked = { submitted: true, isMarkingComplete: true, finalGrade: 1, passMark: 3 };

describe('another attempt', () => {
  it.each([
    ['no attempt yet', [], null],
    ['a draft', [attempt(1)], 'The newest attempt has not been marked yet'],
    ['a submitted attempt not yet marked', [attempt(1, { submitted: true })], 'The newest attempt has not been marked yet'],
    ['one failed attempt of two allowed', [attempt(1, marked)], null],
    ['two failed attempts of two allowed', [attempt(2, marked), attempt(1, marked)], 'No attempts are left at this assessment'],
    ['two failed attempts, the newest returned for another', [attempt(1, marked), attempt(2, { ...marked, canRetry: true })], null],
    ['an older one returned but not the newest', [attempt(1, { ...marked, canRetry: true }), attempt(2, marked)], 'No attempts are left at this assessment'],
    ['a limit left out, which is 1', [attempt(1, { ...marked, allowedAttempts: undefined })], 'No attempts are left at this assessment'],
    ['a passed attempt before a failed one returned for another', [attempt(1, { ...marked, finalGrade: 3 }), attempt(2, { ...marked, canRetry: true })], 'An attempt at this assessment has passed already'],
  ])('after %s', (_, attempts, refusal) => {
    expect(newAttemptRefusal(attempts)).toBe(refusal);
  });
});

describe("an attempt's marks", () => {
  const question = (id: string, marks: Partial<WireRecord> = {}) => ({ id, type: 'TextField', passMark: 1, maxMarks: 1, gradeContribution: 1, ...marks });
  const content = [
    { id: 'intro', type: 'ParagraphField' },
    question('a'),
    question('essay', { passMark: 2, maxMarks: 4, gradeContribution: 2 }),
    question('free', { maxMarks: 0 }),
    {
      id: 'choice',
      type: 'FieldGroup',
      passMark: 1,
      extraAttributes: { required: true, requireUpToPassMarkOnly: true, limitToSelectedQuestions: true },
      content: [question('c1'), question('c2')],
    },
  ];
  const answers = (marks: Record<string, number>, chosen = ['c1']) => [
    ...Object.entries(marks).map(([contentId, value]) => ({ contentId, marks: value })),
    { contentId: 'choice', answer: chosen },
  ];

  it.each([
    ['without marks, marking complete', answers({}), true, 0],
    ['with full marks', answers({ a: 1, essay: 4, c1: 1 }), true, 4],
    ['with half the essay and marks beyond the maximum', answers({ a: 5, essay: 2 }), true, 2],
    ['with marks of a question left out by the choice', answers({ c2: 1 }), true, 0],
    ['before marking is complete', answers({ a: 1, essay: 4, c1: 1 }), false, undefined],
  ])('are figured %s', (_, given, complete, finalGrade) => {
    const result = attemptMarks({ id: 't', content, answers: given, isMarkingComplete: complete });
    expect(result).toEqual({ maxMarks: 4, passMark: 3, ...(finalGrade === undefined ? {} : { finalGrade }) });
  });

  it("takes the assessment's own pass mark when it has one", () => {
    expect(attemptMarks({ id: 't', content, answers: answers({}) }, 2.5).passMark).toBe(2.5);
    expect(attemptMarks({ id: 't', content, answers: answers({}) }, null).passMark).toBe(3);
  });

  it('counts none of a choice group\'s questions before any is chosen', () => {
    expect(attemptMarks({ id: 't', content, answers: [] })).toEqual({ maxMarks: 3, passMark: 2 });
  });
});

describe("a learner's answers", () => {
  const stored = [
    { contentId: 'a', answer: 'old', marks: 1, notes: 'Good', isAutofilled: false, criterionResults: [{ criterionId: 'c', marks: 1 }] },
    { contentId: 'carried', answer: 'passed before', marks: 2, isAutofilled: true },
  ];

  it('keep the stored grading, whatever the learner sends', () => {
    const merged = mergeLearnerAnswers(stored, [
      { contentId: 'a', answer: 'new', marks: 9, notes: 'mine', feedbackDocumentIds: ['f'], isAutofilled: true, uploadDocs: [{}] },
      { contentId: 'b', answer: 'added', marks: 5, isAutofilled: true },
    ]);
    expect(merged).toEqual([
      { contentId: 'a', answer: 'new', marks: 1, notes: 'Good', criterionResults: [{ criterionId: 'c', marks: 1 }] },
      { contentId: 'b', answer: 'added' },
      stored[1],
    ]);
  });

  it('leave an answer carried over from a passed attempt as it was', () => {
    expect(mergeLearnerAnswers(stored, [{ contentId: 'carried', answer: 'swapped', isAutofilled: false }])).toEqual([stored[1]]);
  });

  it('name their files in every place an attempt keeps them', () => {
    const ids = uploadIdsIn({
      uploadIds: ['u1'],
      attachments: ['u2'],
      completedOfflineDocuments: [{ uploadId: 'u3' }],
      offlineFeedbackDocuments: [{ uploadId: 'u4' }],
      answers: [{ uploadIds: ['u5'], feedbackDocumentIds: ['u6'] }, null],
    });
    expect([...ids].sort()).toEqual(['u1', 'u2', 'u3', 'u4', 'u5', 'u6']);
  });
});

describe('the assessment search', () => {
  const body = (members: Record<string, unknown> = {}, child: Record<string, unknown> = {}) => ({
    collection: 'assessments',
    limit: 200,
    offset: 0,
    order: 'id',
    root: { joinMethod: 'and', children: [{ key: 'deleted', valueType: 'Boolean', op: 'Equals', value: false, ...child }] },
    ...members,
  });

  it('reads the library\'s search', () => {
    expect(parseAssessmentSearch(body())).toEqual({ conditions: [{ key: 'deleted', value: false }], limit: 200, offset: 0 });
  });

  it.each([
    ['another collection', body({ collection: 'attempts' })],
    ['another order', body({ order: '-created' })],
    ['a page of more than 200', body({ limit: 201 })],
    ['a page of part of a record', body({ limit: 1.5 })],
    ['a negative offset', body({ offset: -1 })],
    ['another join', body({ root: { joinMethod: 'or', children: [] } })],
    ['another operator', body({}, { op: 'Contains' })],
    ['a value of another type than named', body({}, { valueType: 'String' })],
    ['an ObjectId that is none', body({}, { key: 'assessmentGroupId', valueType: 'ObjectId', value: 'x' })],
    ['a key that is no member name', body({}, { key: 'data.assessmentType' })],
    ['no body', undefined],
  ])('refuses %s', (_, value) => {
    expect(typeof parseAssessmentSearch(value)).toBe('string');
  });
});
