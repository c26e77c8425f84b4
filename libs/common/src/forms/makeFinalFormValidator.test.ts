import { LQSResource, z } from '@lumenleaf/data';
import { describe, expect, it } from 'vitest';
import { makeFinalFormValidator } from './makeFinalFormValidator';

const noteForm = z.object({
  title: z.string().min(1, 'A title is needed').max(5, 'Too long'),
  sharing: z.object({ cloudId: z.string().min(1, 'Choose a cloud') }),
});

describe('makeFinalFormValidator', () => {
  const validate = makeFinalFormValidator(noteForm);

  it.each([
    ['valid values', { title: 'Atlas', sharing: { cloudId: 'c1' } }, {}],
    ['a failing top-level field', { title: '', sharing: { cloudId: 'c1' } }, { title: 'A title is needed' }],
    ['a failing nested field', { title: 'Atlas', sharing: { cloudId: '' } }, { sharing: { cloudId: 'Choose a cloud' } }],
    ['a missing object', { title: 'Atlas' }, { sharing: expect.any(String) }],
  ])('%s', async (_case, values, errors) => {
    expect(await validate(values)).toEqual(errors);
  });

  it('keeps the first message reported for a path', async () => {
    const strict = makeFinalFormValidator(
      z.object({ code: z.string().min(4, 'At least four').regex(/^\d+$/, 'Digits only') }),
    );
    expect(await strict({ code: 'ab' })).toEqual({ code: 'At least four' });
  });

  it('validates nothing when given a run-time codec', async () => {
    expect(await makeFinalFormValidator(LQSResource)({ type: 3 })).toEqual({});
  });
});
