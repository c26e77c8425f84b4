import { describe, expect, it } from 'vitest';
import { buildInitialAnswers } from './initialAnswers';
import { attempt, element } from './testAttempts';

const NOW = 1_700_000_000_000;
const content = [
  element('q1', 'TextField', { passMark: 1 }),
  element('q2', 'RichTextField', { passMark: 2, extraAttributes: { defaultValue: '<p>Name: </p>' } }),
  element('q3', 'RichTextField', { extraAttributes: { defaultValue: '<p>Template</p>' } }),
  element('q4', 'TextField'),
];

const best = (answers: Record<string, unknown>[]) => attempt({ answers: answers.map((answer) => ({ isAutofilled: false, ...answer })) as never });

describe('buildInitialAnswers', () => {
  it.each([
    ['marks absent', { contentId: 'q1', answer: 'kept?' }, []],
    ['marks below the pass mark', { contentId: 'q2', answer: '<p>Name: Sam</p>', marks: 1 }, ['default_q2']],
    ['marks null against a pass mark of 1', { contentId: 'q1', answer: 'x', marks: null }, []],
    ['marks reaching the pass mark', { contentId: 'q1', answer: 'x', marks: 1 }, ['autofilled_q1']],
    ['a passed answer without content', { contentId: 'q4', answer: '<p> </p>', marks: 1 }, []],
    ['an answer to a question no longer there', { contentId: 'gone', answer: 'x', marks: 5 }, []],
  ] as [string, Record<string, unknown>, string[]][])('%s', (_name, stored, carried) => {
    const ids = buildInitialAnswers(content, best([stored]), NOW).map((answer) => answer.id?.replace(`_${NOW}`, ''));
    // q3's template always comes as a default; q2's unless its answer was carried over.
    expect(ids).toEqual([...carried.filter((id) => id.startsWith('autofilled')), ...(carried.includes('autofilled_q2') ? [] : ['default_q2']), 'default_q3']);
  });

  it('carries a passed answer over locked with its grading, and puts no template in its place', () => {
    const answers = buildInitialAnswers(content, best([{ contentId: 'q2', type: 'RichTextField', answer: '<p>Name: Sam</p>', marks: 2, notes: '<p>Good</p>', uploadIds: ['u1'] }]), NOW);
    expect(answers).toEqual([
      { id: `autofilled_q2_${NOW}`, contentId: 'q2', type: 'RichTextField', answer: '<p>Name: Sam</p>', notes: '<p>Good</p>', marks: 2, uploadIds: ['u1'], answers: undefined, isAutofilled: true },
      { id: `default_q3_${NOW}`, contentId: 'q3', type: 'RichTextField', answer: '<p>Template</p>', notes: '', uploadDocs: null, uploadIds: null, isAutofilled: false },
    ]);
  });

  it('starts from the templates alone without a best attempt', () => {
    expect(buildInitialAnswers(content, undefined, NOW).map((answer) => answer.contentId)).toEqual(['q2', 'q3']);
  });
});
