import { describe, expect, it } from 'vitest';
import { answerHasContent, hasAnswerValue, makeAnswer } from './answers';
import { criteriaTotal, elementCriteria } from './criteria';
import { question } from './testElements';

describe('whether an answer holds anything', () => {
  it.each([
    ['a paragraph holding only an image', { answer: '<p><img src="https://x/a.png"></p>' }, true],
    ['a paragraph holding only a blank', { answer: '<p> </p>' }, false],
    ['a paragraph holding only a non-breaking space', { answer: '<p>&nbsp;</p>' }, false],
    ['text', { answer: '<p>Hello</p>' }, true],
    ['the boolean false', { answer: false }, false],
    ['the boolean true', { answer: true }, true],
    ['the number 0', { answer: 0 }, true],
    ['a list holding an empty text and a word', { answer: ['', 'word'] }, true],
    ['an object whose members are empty', { answer: { from: '', to: null } }, false],
    ['an object with a date', { answer: { from: '2026-03-01' } }, true],
    ['no value but uploaded files', { answer: null, uploadIds: ['u1'] }, true],
    ['no value and an empty upload list', { answer: null, uploadIds: [] }, false],
    ['a nested answer with content', { answer: null, answers: [{ contentId: 'x', isAutofilled: false, answer: 'yes' }] }, true],
  ])('%s: %s', (_, answer, expected) => {
    expect(answerHasContent(answer)).toBe(expected);
  });

  it.each([
    [undefined, false],
    [null, false],
    ['', false],
    [[], false],
    [0, true],
    [false, true],
    [[''], true],
  ])('hasAnswerValue(%j) is %s', (value, expected) => {
    expect(hasAnswerValue(value)).toBe(expected);
  });
});

describe('answers and criteria of an element', () => {
  it('makes an answer under the existing id, else a temporary one', () => {
    expect(makeAnswer(question('q1'), undefined, { answer: 'x' })).toEqual({ id: 'temp:q1', contentId: 'q1', type: 'TextField', answer: 'x' });
    expect(makeAnswer(question('q1'), { id: 'a1' }, {}).id).toBe('a1');
  });

  it('reads criteria only from a list, and sums their worth', () => {
    const criteria = [{ id: 'c1', criteria: 'Cites', marks: 2 }, { id: 'c2', criteria: 'Spells' }];
    expect(elementCriteria(question('q', { extraAttributes: { criteria } }))).toBe(criteria);
    expect(elementCriteria(question('q', { extraAttributes: { criteria: 'many' } }))).toEqual([]);
    expect(criteriaTotal(criteria)).toBe(2);
  });
});
