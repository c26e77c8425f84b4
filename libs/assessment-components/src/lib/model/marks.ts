// Marks as numbers are written and as a group's stored marks follow from its children when content is
// authored.
import { isDisplayType } from './elementTypes';
import { groupChildren, isFieldGroup, type ElementNode } from './tree';

/** Whole numbers as they are, others rounded to two decimals ("2.5", "0.33"). */
export function formatMarks(value: number): string {
  return Number.isInteger(value) ? String(value) : String(Number(value.toFixed(2)));
}

export interface Marks {
  maxMarks: number;
  passMark: number;
}

/** What a pass mark is measured against: the pass mark itself when it lies inside (0, max), else the maximum. */
export function passDenominator(maxMarks: number, passMark: number): number {
  return passMark > 0 && passMark < maxMarks ? passMark : maxMarks;
}

export function clampPassMark(value: number, maxMarks: number): number {
  return maxMarks <= 0 ? 0 : Math.min(maxMarks, Math.max(1, value));
}

export function hasManualPassMark(group: ElementNode): boolean {
  return group.extraAttributes?.manualPassMark === true;
}

export function deriveMarks(elements: readonly ElementNode[]): Marks {
  let maxMarks = 0;
  let passMark = 0;
  for (const element of elements) {
    if (isDisplayType(element.type)) continue;
    const contribution = element.gradeContribution ?? 0;
    maxMarks += contribution;
    if (isFieldGroup(element)) {
      const own = groupMarks(element, groupChildren(element));
      if (own.maxMarks > 0) passMark += Math.min(1, own.passMark / passDenominator(own.maxMarks, own.passMark)) * contribution;
    } else {
      const max = element.maxMarks ?? 0;
      if (max > 0) passMark += ((element.passMark ?? 0) / max) * contribution;
    }
  }
  return { maxMarks, passMark };
}

/** A group's marks: those of its children, its own pass mark (clamped) when it is set by hand. */
export function groupMarks(group: ElementNode, children: readonly ElementNode[]): Marks {
  const derived = deriveMarks(children);
  return hasManualPassMark(group) ? { maxMarks: derived.maxMarks, passMark: clampPassMark(group.passMark ?? 0, derived.maxMarks) } : derived;
}

/** A contribution that followed the question's maximum keeps following it. */
export function trackGradeContribution(oldMaximum: number, contribution: number, newMaximum: number): number {
  return contribution === oldMaximum ? newMaximum : contribution;
}

/** Back to the default weight 1, unless the weight was set by hand or differs from both 1 and the maximum. */
export function resetGradeContribution(contribution: number, maximum: number, manual: boolean): number {
  if (manual) return contribution;
  return contribution === 1 || contribution === maximum ? 1 : contribution;
}
