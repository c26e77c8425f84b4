// Answers of an attempt that no element of the assessment claims any more: kept for reference only.
import { traverseElements, type Answer, type ElementNode } from '../model';

function elementIds(content: readonly ElementNode[]): Set<string> {
  const ids = new Set<string>();
  traverseElements([...content], {
    onDisplayField: (element) => ids.add(element.id),
    onPracticalField: (element) => ids.add(element.id),
    onFieldGroup: (group) => ids.add(group.id),
  });
  return ids;
}

const isBlank = (value: unknown) => value === undefined || value === null || (typeof value === 'string' && value.trim() === '');

export function orphanedAnswers(answers: readonly Answer[], content: readonly ElementNode[]): Answer[] {
  const ids = elementIds(content);
  return answers.filter((answer) => !ids.has(answer.contentId) && !isBlank(answer.answer));
}

export function orphanedNoticeText(count: number): string {
  const one = count === 1;
  return `We found ${count} orphaned ${one ? 'answer' : 'answers'} that ${one ? "doesn't" : "don't"} appear to match any current questions. ${one ? "It's" : "They're"} shown here for reference, just in case. As long as all current questions are filled out, no action is needed.`;
}

/** "TextField" as "Text Field". */
export function typeInWords(type: string | undefined): string {
  return (type ?? '').replace(/([a-z0-9])([A-Z])/g, '$1 $2');
}
