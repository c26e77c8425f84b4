// Bodies that change part of a record (PATCH) must not carry the defaults of the full record: a merge
// of `{name}` that also sent `content: []` and `deleted: false` would wipe what it never meant to touch.
import { z } from '@lumenleaf/data';

type Shape = Record<string, z.ZodType>;

/** Every member optional, and none filled in when it is left out. */
export function withoutDefaults<S extends Shape>(shape: S) {
  const loose: Record<string, z.ZodType> = {};
  for (const [key, member] of Object.entries(shape)) {
    const inner = member instanceof z.ZodDefault ? (member.unwrap() as z.ZodType) : member;
    loose[key] = inner.optional();
  }
  return z.object(loose) as unknown as z.ZodObject<{ [K in keyof S]: z.ZodOptional<S[K]> }>;
}
