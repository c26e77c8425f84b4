// The attempt form's checks: each question's own rule, with `required` left to the section for the
// questions inside a section that asks only for part of its marks, and each such section's message
// under the section's id.
import { z } from '@lumenleaf/data';
import { FormElements } from '../elements/registry';
import type { FormElement } from '../elements/formElement';
import { groupRequirementMessage, groupRequirements, practicalElements, selectionGroups, type AnyFormElementInstance, type ValidatorRegistry } from '../model';

type Content = readonly AnyFormElementInstance[];
type Registry = Readonly<Partial<Record<string, FormElement<never> | FormElement | undefined>>>;

/** The questions the sections that ask for marks check as a whole. */
export function sectionCheckedIds(content: Content): Set<string> {
  // Only sections that really ask for marks: with a pass mark of 0 a question keeps its own setting.
  return new Set(groupRequirements(content).flatMap((requirement) => requirement.practicalFields.map((field) => field.id)));
}

export function buildFormSchema(content: Content, registry: Registry = FormElements) {
  const inSection = sectionCheckedIds(content);
  const shape: Record<string, z.ZodType> = {};
  for (const element of practicalElements(content)) {
    const object = registry[element.type] as FormElement | undefined;
    if (!object) {
      shape[element.id] = z.unknown();
      continue;
    }
    const checked = inSection.has(element.id) ? { ...element, extraAttributes: { ...element.extraAttributes, required: false } } : element;
    shape[element.id] = object.baseSchema(checked as AnyFormElementInstance);
  }
  for (const group of selectionGroups(content)) shape[group.id] = z.array(z.string()).optional();
  const requirements = groupRequirements(content);
  return z.looseObject(shape).superRefine((values, context) => {
    for (const requirement of requirements) {
      const message = groupRequirementMessage(registry as ValidatorRegistry, requirement, values);
      if (message) context.addIssue({ code: 'custom', path: [requirement.group.id], message });
    }
  });
}

export type FormErrors = Record<string, string>;

/** Every field's first message and every section's, keyed by id. */
export function formErrors(schema: ReturnType<typeof buildFormSchema>, values: Record<string, unknown>): FormErrors {
  const result = schema.safeParse(values);
  const errors: FormErrors = {};
  if (result.success) return errors;
  for (const issue of result.error.issues) {
    const key = String(issue.path[0] ?? '');
    if (key && !(key in errors)) errors[key] = issue.message;
  }
  return errors;
}
