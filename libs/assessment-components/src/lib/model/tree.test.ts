import { describe, expect, it } from 'vitest';
import { display, group, passMarkGroup, question } from './testElements';
import { isInsidePassMarkGroup, practicalElements, questionNumberOf, traverseElements } from './tree';

const content = [
  display('intro'),
  question('q1'),
  display('between'),
  group('g1', [question('g1a'), display('note'), question('g1b', { content: null })]),
  question('q2'),
];

describe('question numbers', () => {
  it.each([
    ['the first question, from 5', 'q1', 5, '5'],
    ['a group counts as one, display elements in between do not', 'g1', 5, '6'],
    ['the question after the group', 'q2', 5, '7'],
    ['from 1 when no start is given', 'q2', undefined, '3'],
    ['a question inside a group has none of its own', 'g1a', 5, null],
    ['a display element has none', 'intro', 5, null],
    ['an unknown id has none', 'nope', 1, null],
  ])('%s', (_, id, start, expected) => {
    expect(questionNumberOf(content, id, start)).toBe(expected);
  });
});

describe('walking the tree', () => {
  it('lists every question depth first, groups flattened and display elements left out', () => {
    expect(practicalElements(content).map((element) => element.id)).toEqual(['q1', 'g1a', 'g1b', 'q2']);
  });

  it('hands groups their children results when asked, and display elements to their own callback', () => {
    const shape = traverseElements<string>(content, {
      onDisplayField: (element) => `d:${element.id}`,
      onFieldGroup: (element, children) => `${element.id}(${children.join(',')})`,
      onPracticalField: (element) => element.id,
    });
    expect(shape).toEqual(['d:intro', 'q1', 'd:between', 'g1(g1a,d:note,g1b)', 'q2']);
  });
});

describe('inside a pass-mark section', () => {
  const tree = [
    passMarkGroup('outer', [question('a'), display('d'), group('plain', [question('b')]), passMarkGroup('inner', [question('c')], 1)], 2),
    passMarkGroup('top', [question('e')], 1),
    group('other', [question('f')], { required: true }),
  ];
  it.each([
    ['a question of the section', 'a', true],
    ['a question of a plain group inside it', 'b', true],
    ['a pass-mark group inside another', 'inner', true],
    ['a pass-mark group itself, at the top', 'top', false],
    ['a display element inside it', 'd', false],
    ['a question of a group that asks for all of its marks', 'f', false],
  ])('%s', (_, id, expected) => {
    expect(isInsidePassMarkGroup(tree, id)).toBe(expected);
  });
});
