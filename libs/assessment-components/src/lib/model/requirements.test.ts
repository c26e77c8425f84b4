import { describe, expect, it } from 'vitest';
import { groupRequirement, groupRequirementMessage, groupRequirements, isAnswered, selectionGroups, skippedBySelection } from './requirements';
import { display, group, passMarkGroup, question } from './testElements';

const noRegistry = {};
const requirementOf = (element: ReturnType<typeof group>) => {
  const requirement = groupRequirement(element);
  if (!requirement) throw new Error('no requirement');
  return requirement;
};

describe('section requirements', () => {
  it('measures a section by its questions and its direct units', () => {
    const section = passMarkGroup('s', [question('a'), display('d'), group('inner', [question('b', { gradeContribution: 2 })], {}, { gradeContribution: 3 })], 10);
    expect(requirementOf(section)).toMatchObject({ availableMarks: 3, requiredMarks: 3, unitsWorth: 4, selectionRequiredMarks: 4, selectionMode: false });
    expect(requirementOf(section).practicalFields.map((field) => field.id)).toEqual(['a', 'b']);
  });

  it.each([
    ['a pass mark of 0', passMarkGroup('s', [question('a')], 0)],
    ['no questions', passMarkGroup('s', [display('d')], 1)],
    ['a group that is not required', group('s', [question('a')], { requireUpToPassMarkOnly: true })],
  ])('is none for a section with %s', (_, section) => {
    expect(groupRequirement(section)).toBeNull();
  });

  it('reads the children of older content from its settings', () => {
    const older = { ...passMarkGroup('s', [], 1), content: undefined, extraAttributes: { required: true, requireUpToPassMarkOnly: true, content: [question('a')] } };
    expect(groupRequirement(older)?.availableMarks).toBe(1);
  });

  it('lists a group before the groups inside it, and the selection groups among them', () => {
    const tree = [passMarkGroup('outer', [passMarkGroup('inner', [question('a')], 1, true), question('b')], 1), group('plain', [question('c')])];
    expect(groupRequirements(tree).map((requirement) => requirement.group.id)).toEqual(['outer', 'inner']);
    expect(selectionGroups(tree).map((element) => element.id)).toEqual(['inner']);
  });
});

describe('section messages', () => {
  const three = passMarkGroup('s', [question('a'), question('b'), question('c')], 2);
  const choice = passMarkGroup('c', [question('one'), question('half', { gradeContribution: 1.5 })], 2, true);

  it.each([
    ['one of two answered', three, { a: 'yes' }, "Answer more questions in this section. You've completed 1 of the 2 required."],
    ['two of two answered', three, { a: 'yes', c: 'yes' }, null],
    ['an empty text is no answer', three, { a: 'yes', b: '' }, "Answer more questions in this section. You've completed 1 of the 2 required."],
    ['only the unit worth 1 chosen', choice, { c: ['one'] }, "Select more questions in this section. You've selected 1 of the 2 required."],
    ['nothing chosen', choice, {}, "Select more questions in this section. You've selected 0 of the 2 required."],
    ['both chosen, only the second answered', choice, { c: ['one', 'half'], half: 'yes' }, 'Answer all of the questions you selected. 1 selected question still needs an answer.'],
    ['both chosen, none answered', choice, { c: ['one', 'half'] }, 'Answer all of the questions you selected. 2 selected questions still need an answer.'],
    ['both chosen and answered', choice, { c: ['one', 'half'], one: 'x', half: 'y' }, null],
  ])('%s', (_, section, values, expected) => {
    expect(groupRequirementMessage(noRegistry, requirementOf(section), values)).toBe(expected);
  });

  it('writes fractional marks with two decimals', () => {
    const section = passMarkGroup('s', [question('a', { gradeContribution: 1 / 3 }), question('b', { gradeContribution: 1 / 3 })], 0.5);
    expect(groupRequirementMessage(noRegistry, requirementOf(section), { a: 'x' })).toBe(
      "Answer more questions in this section. You've completed 0.33 of the 0.5 required.",
    );
  });

  it('counts a chosen group as answered only when every question in it is', () => {
    const section = passMarkGroup('s', [group('unit', [question('a'), question('b')]), question('c')], 1, true);
    expect(groupRequirementMessage(noRegistry, requirementOf(section), { s: ['unit'], a: 'x' })).toBe(
      'Answer all of the questions you selected. 1 selected question still needs an answer.',
    );
    expect(groupRequirementMessage(noRegistry, requirementOf(section), { s: ['unit'], a: 'x', b: 'y' })).toBeNull();
  });

  it("asks a type's own check, as if the question were required", () => {
    const registry = { CheckboxField: { validate: (element: { extraAttributes?: { required?: boolean } }, value: unknown) => !element.extraAttributes?.required || value === true } };
    const box = question('box', { type: 'CheckboxField', extraAttributes: { required: false } });
    expect(isAnswered(registry, box, false)).toBe(false);
    expect(isAnswered(registry, box, true)).toBe(true);
    expect(isAnswered(noRegistry, question('t'), 0)).toBe(true);
  });
});

describe('questions left out by selection', () => {
  const tree = [
    passMarkGroup('outer', [
      question('a'),
      passMarkGroup('nested', [question('n1'), passMarkGroup('deep', [question('d1')], 1, true)], 1, true),
      display('d'),
    ], 1, true),
    question('free'),
  ];

  it('skips a nested group that is not chosen with all its questions, without asking it for its own choice', () => {
    const asked: string[] = [];
    const chosen = { outer: ['a'], nested: ['n1'], deep: ['d1'] } as Record<string, unknown>;
    const skipped = skippedBySelection(tree, (element) => {
      asked.push(element.id);
      return chosen[element.id];
    });
    expect([...skipped].sort()).toEqual(['d1', 'n1']);
    expect(asked).toEqual(['outer']);
  });

  it('skips every unit of a group whose choice is missing or not a list', () => {
    expect([...skippedBySelection(tree, () => 'a')].sort()).toEqual(['a', 'd1', 'n1']);
  });

  it('asks the nested group when it is chosen', () => {
    const skipped = skippedBySelection(tree, (element) => ({ outer: ['nested'], nested: ['deep'], deep: [] })[element.id]);
    expect([...skipped].sort()).toEqual(['a', 'd1', 'n1']);
  });
});
