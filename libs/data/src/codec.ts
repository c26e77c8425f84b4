// A run-time codec: one value that both types a wire record and tests a received value against it.
// Codecs wrap a zod schema but are not schemas themselves, so form helpers can tell the two apart.
import type { z } from 'zod';

export type DecodeResult<T> = { ok: true; value: T } | { ok: false; errors: string[] };

export interface Codec<T> {
  readonly name: string;
  /** True when the value has the record's shape. */
  is(value: unknown): value is T;
  /** The value as the record (unknown members of passing-through records kept), or what is wrong with it. */
  decode(value: unknown): DecodeResult<T>;
}

export type TypeOf<C> = C extends Codec<infer T> ? T : never;

export function codec<S extends z.ZodType>(name: string, schema: S): Codec<z.output<S>> {
  return {
    name,
    is: (value: unknown): value is z.output<S> => schema.safeParse(value).success,
    decode(value) {
      const parsed = schema.safeParse(value);
      if (parsed.success) return { ok: true, value: parsed.data };
      return {
        ok: false,
        errors: parsed.error.issues.map((issue) => `${name}${issue.path.map((key) => `.${String(key)}`).join('')}: ${issue.message}`),
      };
    },
  };
}
