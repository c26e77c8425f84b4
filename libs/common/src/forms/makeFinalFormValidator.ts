import { z } from '@lumenleaf/data';

export type FormErrors = { [field: string]: string | FormErrors };

function placeAt(errors: FormErrors, path: readonly PropertyKey[], message: string): void {
  let node = errors;
  for (const [index, key] of path.entries()) {
    const name = String(key);
    if (index === path.length - 1) {
      // The first message reported for a path wins.
      if (!(name in node)) node[name] = message;
      return;
    }
    const next = node[name];
    if (typeof next === 'string') return;
    node = node[name] = next ?? {};
  }
}

/**
 * Turns a validation schema into an asynchronous form validator: {} for valid values, else each failing
 * field's message at its path. Anything that is not a schema (a run-time codec, say) validates nothing.
 */
export function makeFinalFormValidator(schema: unknown): (values: unknown) => Promise<FormErrors> {
  if (!(schema instanceof z.ZodType)) return async () => ({});
  return async (values) => {
    const parsed = await schema.safeParseAsync(values);
    const errors: FormErrors = {};
    if (!parsed.success) {
      for (const issue of parsed.error.issues) if (issue.path.length > 0) placeAt(errors, issue.path, issue.message);
    }
    return errors;
  };
}
