import { describe, expect, it } from 'vitest';
import { buildFormSchema, formErrors } from './formSchema';
import { element } from './testAttempts';

const required = (id: string) => element(id, 'TextField', { extraAttributes: { required: true } });
const section = (id: string, passMark: number, content: ReturnType<typeof element>[]) =>
  element(id, 'FieldGroup', { passMark, extraAttributes: { required: true, requireUpToPassMarkOnly: true }, content });

describe('the form schema', () => {
  it('leaves required to a section that asks for marks, and reports the section under its id', () => {
    const schema = buildFormSchema([section('sec', 2, [required('a'), required('b'), required('c')]), required('q')]);
    expect(formErrors(schema, { a: 'x', b: '', c: '', q: '' })).toEqual({
      q: 'This field is required',
      sec: "Answer more questions in this section. You've completed 1 of the 2 required.",
    });
    expect(formErrors(schema, { a: 'x', b: 'y', c: '', q: 'z' })).toEqual({});
  });

  it('keeps each question\'s own setting in a section with pass mark 0', () => {
    const schema = buildFormSchema([section('sec', 0, [required('a'), element('b', 'TextField')])]);
    expect(formErrors(schema, { a: '', b: '' })).toEqual({ a: 'This field is required' });
  });

  it('takes a selection section\'s choice as a list of ids', () => {
    const selection = element('sel', 'FieldGroup', {
      passMark: 1,
      extraAttributes: { required: true, requireUpToPassMarkOnly: true, limitToSelectedQuestions: true },
      content: [element('s1', 'TextField'), element('s2', 'TextField')],
    });
    const schema = buildFormSchema([selection]);
    expect(formErrors(schema, { s1: '', s2: '', sel: [] }).sel).toBe("Select more questions in this section. You've selected 0 of the 1 required.");
    expect(formErrors(schema, { s1: 'x', s2: '', sel: ['s1'] })).toEqual({});
  });
});
