// What counts as an answer to the two text questions, for the answered test and the attempt form.
import { z } from '@lumenleaf/data';
import { isNonEmptyHtml } from '../../html';
import type { AnyFormElementInstance } from '../../model';
import { EditorStateToHtmlSchema } from '../../editor/schemas';
import { textOutline } from './textOutline';

export const REQUIRED_MESSAGE = 'This field is required';
export const UNTOUCHED_TEMPLATE_MESSAGE = 'Edit the template text to answer this question';

const attribute = (element: AnyFormElementInstance, name: string) => element.extraAttributes?.[name];
export const isRequired = (element: AnyFormElementInstance) => attribute(element, 'required') === true;

/** The template of a rich-text question, when it has one with text. */
export function templateOf(element: AnyFormElementInstance): string | undefined {
  const template = attribute(element, 'defaultValue');
  return isNonEmptyHtml(template) ? template : undefined;
}

/** The answer is the template as given: the same words in the same places, whatever their formats. */
export function isUntouchedTemplate(element: AnyFormElementInstance, value: unknown): boolean {
  const template = templateOf(element);
  return template !== undefined && typeof value === 'string' && textOutline(value) === textOutline(template);
}

export function validateText(element: AnyFormElementInstance, value: unknown): boolean {
  return !isRequired(element) || isNonEmptyHtml(value);
}

export function validateRichText(element: AnyFormElementInstance, value: unknown): boolean {
  return !isRequired(element) || (isNonEmptyHtml(value) && !isUntouchedTemplate(element, value));
}

// An editor state is written as HTML first; null, like an absent value, is no value.
const asHtml = z.unknown().transform((value) => (value === null || value === undefined ? undefined : EditorStateToHtmlSchema.parse(value)));

const optionalText = z.string().nullable().optional();

export function textSchema(element: AnyFormElementInstance): z.ZodType {
  if (!isRequired(element)) return optionalText;
  return asHtml.refine(isNonEmptyHtml, { message: REQUIRED_MESSAGE });
}

export function richTextSchema(element: AnyFormElementInstance): z.ZodType {
  if (!isRequired(element)) return optionalText;
  return asHtml.superRefine((value, context) => {
    if (!isNonEmptyHtml(value)) context.addIssue({ code: 'custom', message: REQUIRED_MESSAGE });
    else if (isUntouchedTemplate(element, value)) context.addIssue({ code: 'custom', message: UNTOUCHED_TEMPLATE_MESSAGE });
  });
}
