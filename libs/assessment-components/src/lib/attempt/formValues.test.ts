import { describe, expect, it } from 'vitest';
import type { Answer } from '../model';
import { answerFor, answersFromValues, formDefaults, hydratedValues, lockedAnswerIds, saveChange, submissionChange, submitsOfflineOnly } from './formValues';
import { attempt, element } from './testAttempts';

const NOW = 42;
const selection = element('sec', 'FieldGroup', {
  passMark: 1,
  extraAttributes: { required: true, requireUpToPassMarkOnly: true, limitToSelectedQuestions: true },
  content: [element('s1', 'TextField'), element('s2', 'TextField')],
});

describe('the form defaults', () => {
  it.each([
    ['RichTextField', { extraAttributes: { defaultValue: '<p>T</p>' } }, '<p>T</p>'],
    ['RichTextField', {}, ''],
    ['NumberField', {}, undefined],
    ['SliderField', {}, undefined],
    ['DateField', {}, undefined],
    ['DateRangeField', {}, undefined],
    ['FileUpload', {}, undefined],
    ['CheckboxField', {}, false],
    ['ChoiceField', { extraAttributes: { isMultiple: true } }, []],
    ['ChoiceField', {}, ''],
    ['SequenceField', { extraAttributes: { items: [{ id: 'b' }, { id: 'a' }] } }, [{ id: 'b' }, { id: 'a' }]],
    ['ImageSequenceField', {}, []],
    ['MatchField', {}, {}],
    ['FillInTheBlankField', {}, []],
    ['TextField', {}, ''],
  ])('%s %j starts as %j', (type, members, value) => {
    expect(formDefaults([element('q', type, members)]).q).toEqual(value);
  });

  it('covers questions inside groups and gives a selection section an empty choice', () => {
    expect(formDefaults([selection])).toEqual({ s1: '', s2: '', sec: [] });
  });

  it('hydrates every stored value, null included, and locks only carried-over answers with content', () => {
    const content = [element('q1', 'TextField'), element('q2', 'NumberField'), element('q3', 'TextField')];
    const answers: Answer[] = [
      { contentId: 'q1', answer: 'kept', isAutofilled: true },
      { contentId: 'q2', answer: null, isAutofilled: false },
      { contentId: 'q3', answer: '<p> </p>', isAutofilled: true },
    ];
    expect(hydratedValues(content, answers)).toEqual({ q1: 'kept', q2: null, q3: '<p> </p>' });
    expect([...lockedAnswerIds(answers)]).toEqual(['q1']);
  });
});

describe('the answer builder', () => {
  const stored: Answer = { id: 'stored', contentId: 'q', marks: 2, notes: '<p>n</p>', isAutofilled: true };
  it.each([
    ['a new text answer', 'TextField', 'hi', undefined, false, { id: `answer_q_${NOW}`, contentId: 'q', type: 'TextField', answer: 'hi', isAutofilled: false }],
    ['no value as null', 'NumberField', undefined, undefined, false, { id: `answer_q_${NOW}`, contentId: 'q', type: 'NumberField', answer: null, isAutofilled: false }],
    ['over the stored answer, locked', 'TextField', 'hi', stored, true, { ...stored, type: 'TextField', answer: 'hi', isAutofilled: true }],
    ['files as a bare list', 'FileUpload', ['u1'], undefined, false, { id: `answer_q_${NOW}`, contentId: 'q', type: 'FileUpload', answer: ['u1'], uploadIds: ['u1'], isAutofilled: false }],
    ['files under uploadIds', 'FileUpload', { uploadIds: ['u2'] }, undefined, false, { id: `answer_q_${NOW}`, contentId: 'q', type: 'FileUpload', answer: ['u2'], uploadIds: ['u2'], isAutofilled: false }],
  ])('%s', (_name, type, value, existing, locked, expected) => {
    expect(answerFor({ id: 'q', type }, value, existing as Answer | undefined, locked, NOW)).toEqual(expected);
  });

  it('answers each selection section with its chosen list', () => {
    const answers = answersFromValues([selection], { s1: 'a', s2: '', sec: ['s1'] }, [], new Set(), NOW);
    expect(answers.map((answer) => [answer.contentId, answer.answer, answer.type])).toEqual([
      ['s1', 'a', 'TextField'],
      ['s2', '', 'TextField'],
      ['sec', ['s1'], 'FieldGroup'],
    ]);
  });
});

describe('the change a save builds on the fresh copy', () => {
  const fresh = attempt({
    answers: [
      { id: 'x', contentId: 'q1', answer: 'old', marks: 1, notes: '<p>trainer</p>', annotations: [], uploadIds: ['keep'], isAutofilled: false },
      { id: 'y', contentId: 'q9', answer: 'other', isAutofilled: false },
    ],
  });

  it('takes the learner\'s members, keeps the trainer\'s and appends new answers', () => {
    const change = saveChange(fresh, [
      { id: 'x', contentId: 'q1', answer: 'new', isAutofilled: false },
      { id: 'z', contentId: 'q2', answer: 'added', isAutofilled: false },
    ]);
    expect(change).toEqual({
      submitted: false,
      answers: [
        { id: 'x', contentId: 'q1', answer: 'new', marks: 1, notes: '<p>trainer</p>', annotations: [], uploadIds: ['keep'], isAutofilled: false },
        { id: 'y', contentId: 'q9', answer: 'other', isAutofilled: false },
        { id: 'z', contentId: 'q2', answer: 'added', isAutofilled: false },
      ],
    });
  });

  it('declines when the attempt was submitted meanwhile', () => {
    expect(saveChange({ ...fresh, submitted: true }, [])).toBeNull();
  });

  it.each([
    ['offline documents and every question empty', [{ uploadId: 'u', fileName: 'a', fileSize: 1, mimeType: 'application/pdf' }], { q1: '', q2: null }, true],
    ['offline documents and an answer', [{ uploadId: 'u', fileName: 'a', fileSize: 1, mimeType: 'application/pdf' }], { q1: 'x', q2: null }, false],
    ['no offline documents', [], { q1: '', q2: null }, false],
  ])('a submission with %s stores no answers: %s', (_name, documents, values, offlineOnly) => {
    const content = [element('q1', 'TextField'), element('q2', 'NumberField')];
    expect(submitsOfflineOnly({ completedOfflineDocuments: documents }, values, content)).toBe(offlineOnly);
    const change = submissionChange(fresh, [{ contentId: 'q1', answer: 'x', isAutofilled: false }], offlineOnly, 99);
    expect(change.submitted).toBe(true);
    expect(change.submittedAt).toBe(99);
    expect(change.answers).toHaveLength(offlineOnly ? 0 : 2);
  });
});
