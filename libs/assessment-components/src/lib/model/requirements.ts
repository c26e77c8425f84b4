// Required sections with a pass mark: which groups ask for only part of their marks, what the learner
// still has to do in one, and which questions a learner's choice of questions leaves out.
import { isDisplayType } from './elementTypes';
import { formatMarks } from './marks';
import { groupChildren, isFieldGroup, isPassMarkGroup, type ElementNode } from './tree';

// Marks may be fractional: sums within this of a bound count as reaching it.
const TOLERANCE = 0.000000001;

export interface RequirementUnit {
  element: ElementNode;
  worth: number;
}

export interface GroupRequirement {
  group: ElementNode;
  /** Every question below the group, depth first. */
  practicalFields: ElementNode[];
  availableMarks: number;
  requiredMarks: number;
  /** The direct children that are questions or groups. */
  units: RequirementUnit[];
  unitsWorth: number;
  /** The learner chooses which units to answer. */
  selectionMode: boolean;
  selectionRequiredMarks: number;
}

/** What the answered test asks of an element type's registry object. */
export type ValidatorRegistry = Readonly<Partial<Record<string, { validate?: (element: never, value: unknown) => boolean } | undefined>>>;

/** Form values keyed by element id; a selection group's value is the list of the unit ids chosen. */
export type FormValues = Readonly<Record<string, unknown>>;

const clamp = (value: number, low: number, high: number) => Math.min(high, Math.max(low, value));

function questionsBelow(elements: readonly ElementNode[]): ElementNode[] {
  return elements.flatMap((element) => {
    if (isDisplayType(element.type)) return [];
    return isFieldGroup(element) ? questionsBelow(groupChildren(element)) : [element];
  });
}

/** The group's requirement, or null when it is no pass-mark group or asks for no marks at all. */
export function groupRequirement(group: ElementNode): GroupRequirement | null {
  if (!isPassMarkGroup(group)) return null;
  const children = groupChildren(group);
  const practicalFields = questionsBelow(children);
  const availableMarks = practicalFields.reduce((sum, field) => sum + (field.gradeContribution ?? 0), 0);
  const passMark = group.passMark ?? 0;
  const requiredMarks = clamp(passMark, 0, availableMarks);
  if (requiredMarks <= 0 || availableMarks <= 0) return null;
  const units = children.filter((child) => !isDisplayType(child.type)).map((element) => ({ element, worth: element.gradeContribution ?? 0 }));
  const unitsWorth = units.reduce((sum, unit) => sum + unit.worth, 0);
  return {
    group,
    practicalFields,
    availableMarks,
    requiredMarks,
    units,
    unitsWorth,
    selectionMode: group.extraAttributes?.limitToSelectedQuestions === true,
    selectionRequiredMarks: clamp(passMark, 0, unitsWorth),
  };
}

/** The requirements of every group of the tree, a group before the groups inside it. */
export function groupRequirements(elements: readonly ElementNode[]): GroupRequirement[] {
  return elements.flatMap((element) => {
    if (!isFieldGroup(element)) return [];
    const own = groupRequirement(element);
    return [...(own ? [own] : []), ...groupRequirements(groupChildren(element))];
  });
}

/** The groups whose learners choose the questions they answer. */
export function selectionGroups(elements: readonly ElementNode[]): ElementNode[] {
  return groupRequirements(elements)
    .filter((requirement) => requirement.selectionMode)
    .map((requirement) => requirement.group);
}

/** The questions a learner's choices leave out; graders do not mark them. */
export function skippedBySelection(elements: readonly ElementNode[], chosenIdsOf: (group: ElementNode) => unknown): Set<string> {
  const skipped = new Set<string>();
  const walk = (list: readonly ElementNode[], isSkipped: boolean) => {
    for (const element of list) {
      if (isDisplayType(element.type)) continue;
      if (!isFieldGroup(element)) {
        if (isSkipped) skipped.add(element.id);
        continue;
      }
      const children = groupChildren(element);
      const requirement = isSkipped ? null : groupRequirement(element);
      if (requirement?.selectionMode) {
        const chosen = chosenIdsOf(element);
        const chosenIds = new Set(Array.isArray(chosen) ? chosen : []);
        for (const child of children) walk([child], !chosenIds.has(child.id));
      } else {
        walk(children, isSkipped);
      }
    }
  };
  walk(elements, false);
  return skipped;
}

/** Whether a question's value counts as an answer: its type's own check when it has one, run as if required. */
export function isAnswered(registry: ValidatorRegistry, element: ElementNode, value: unknown): boolean {
  const validate = registry[element.type]?.validate;
  if (validate) return validate({ ...element, extraAttributes: { ...element.extraAttributes, required: true } } as never, value);
  return value !== undefined && value !== null && value !== '';
}

/** A group unit is answered when it has questions and every one of them is. */
function isUnitAnswered(registry: ValidatorRegistry, unit: ElementNode, values: FormValues): boolean {
  if (!isFieldGroup(unit)) return isAnswered(registry, unit, values[unit.id]);
  const questions = questionsBelow(groupChildren(unit));
  return questions.length > 0 && questions.every((question) => isAnswered(registry, question, values[question.id]));
}

const worthOf = (units: readonly RequirementUnit[]) => units.reduce((sum, unit) => sum + unit.worth, 0);

/** What the learner still has to do in a section, or null when it is satisfied. */
export function groupRequirementMessage(registry: ValidatorRegistry, requirement: GroupRequirement, values: FormValues): string | null {
  if (requirement.selectionMode) {
    const chosenIds = values[requirement.group.id];
    const chosen = requirement.units.filter((unit) => Array.isArray(chosenIds) && chosenIds.includes(unit.element.id));
    const needed = requirement.selectionRequiredMarks;
    if (worthOf(chosen) + TOLERANCE < needed) {
      return `Select more questions in this section. You've selected ${formatMarks(worthOf(chosen))} of the ${formatMarks(needed)} required.`;
    }
    const answered = chosen.filter((unit) => isUnitAnswered(registry, unit.element, values));
    if (worthOf(answered) + TOLERANCE < needed) {
      const left = chosen.length - answered.length;
      return left === 1
        ? 'Answer all of the questions you selected. 1 selected question still needs an answer.'
        : `Answer all of the questions you selected. ${left} selected questions still need an answer.`;
    }
    return null;
  }
  const completed = requirement.practicalFields
    .filter((field) => isAnswered(registry, field, values[field.id]))
    .reduce((sum, field) => sum + (field.gradeContribution ?? 0), 0);
  if (completed + TOLERANCE < requirement.requiredMarks) {
    return `Answer more questions in this section. You've completed ${formatMarks(completed)} of the ${formatMarks(requirement.requiredMarks)} required.`;
  }
  return null;
}
