import { describe, expect, it } from 'vitest';
import { assessmentCreateBodySchema, assessmentDataSchema, assessmentGroupSchema, assessmentSchema, assessmentUpdateBodySchema } from './assessmentSchemas';
import { attemptOwner, attemptSchema, submissionSchema } from './attemptSchemas';
import { anyFormElementInstanceSchema, criterionSchema, requestFormElementInstanceSchema } from './elementSchemas';
import { INVALID_DATE, isIsoDateString, isObjectId } from './ids';
import { uploadDocSchema } from './uploadSchemas';

const firstMessage = (result: { success: boolean; error?: { issues: { message: string }[] } }) => result.error?.issues[0]?.message;

describe('defaults', () => {
  it('fills an assessment given only its id, name and year', () => {
    const assessment = assessmentSchema.parse({ id: 'a1', name: 'Persuasive writing', year: 2026 });
    expect(assessment).toMatchObject({ course: '', assessmentCode: '', unitCode: '', unitName: '', description: '', content: [], allowedAttempts: 1, deleted: false, versionKey: '' });
    expect(isIsoDateString(assessment.created)).toBe(true);
    expect(assessment).not.toHaveProperty('passMark');
  });

  it('fills the open settings and keeps the keys it does not know', () => {
    expect(assessmentDataSchema.parse({ colour: 'teal' })).toEqual({ colour: 'teal', startingQuestionNumber: 1, requiredDefault: true, assessmentType: 'traditional' });
  });

  it('gives questions and groups marks of 1 and groups an empty content, nested as deep as they go', () => {
    const group = anyFormElementInstanceSchema.parse({ id: 'g', type: 'FieldGroup', content: [{ id: 'q', type: 'TextField' }, { id: 'inner', type: 'FieldGroup' }] });
    expect(group).toEqual({
      id: 'g',
      type: 'FieldGroup',
      passMark: 1,
      maxMarks: 1,
      gradeContribution: 1,
      content: [
        { id: 'q', type: 'TextField', passMark: 1, maxMarks: 1, gradeContribution: 1 },
        { id: 'inner', type: 'FieldGroup', passMark: 1, maxMarks: 1, gradeContribution: 1, content: [] },
      ],
    });
    expect(anyFormElementInstanceSchema.parse({ id: 't', type: 'TitleField' })).toEqual({ id: 't', type: 'TitleField' });
  });

  it('reads an attempt with its answers unlocked, unsubmitted and unmarked', () => {
    const attempt = attemptSchema.parse({ id: 't1', assessmentId: 'a1', content: [], answers: [{ contentId: 'q' }], created: 1 });
    expect(attempt).toMatchObject({ moodleUserId: 0, submitted: false, isMarkingComplete: false, canRetry: false, answers: [{ contentId: 'q', isAutofilled: false }] });
    expect(attemptOwner({ userId: 'u1' })).toBe('u1');
    expect(attemptOwner({ userId: 'u1', studentUserId: 's1' })).toBe('s1');
  });

  it('fills a group and an upload document', () => {
    expect(assessmentGroupSchema.parse({ id: 'g', name: 'Unit' })).toMatchObject({ code: null, marlowAssessmentId: null, version: { major: 1, minor: 0, global: null }, rtos: [], deleted: false });
    expect(uploadDocSchema.parse({ id: 'u' })).toMatchObject({ fileSize: 0, presignedURL: '', deleted: false, origFileName: '' });
  });
});

describe('request bodies', () => {
  it('sends a change without the full record\'s defaults', () => {
    expect(assessmentUpdateBodySchema.parse({ entity: 'Assessment', name: 'Renamed' })).toEqual({ entity: 'Assessment', name: 'Renamed' });
  });

  it('leaves the id, the group summary and every upload document out of a create body', () => {
    const body = assessmentCreateBodySchema.parse({
      entity: 'Assessment',
      id: 'chosen',
      name: 'A',
      year: 2026,
      assessmentGroup: { id: 'g' },
      uploadDocs: [{ id: 'u' }],
      content: [{ id: 'img', type: 'ImageField', uploadIds: ['u'], uploadDocs: [{ id: 'u' }] }],
    });
    expect(body).not.toHaveProperty('id');
    expect(body).not.toHaveProperty('assessmentGroup');
    expect(body).not.toHaveProperty('uploadDocs');
    expect(body.content).toEqual([{ id: 'img', type: 'ImageField', uploadIds: ['u'] }]);
    expect(requestFormElementInstanceSchema.parse({ id: 'q', type: 'FileUpload', uploadDocs: [] })).not.toHaveProperty('uploadDocs');
  });
});

describe('refusals', () => {
  it.each([
    ['an assessment without a name', assessmentSchema, { id: 'a', year: 2026 }, undefined],
    ['eleven attempts', assessmentSchema, { id: 'a', name: 'A', year: 2026, allowedAttempts: 11 }, undefined],
    ['a negative pass mark', assessmentSchema, { id: 'a', name: 'A', year: 2026, passMark: -1 }, undefined],
    ['a date that is no ISO text', assessmentSchema, { id: 'a', name: 'A', year: 2026, created: 'last Tuesday' }, INVALID_DATE],
    ['a start number of 1000', assessmentDataSchema, { startingQuestionNumber: 1000 }, undefined],
    ['a criterion worth 0', criterionSchema, { id: 'c', criteria: 'x', marks: 0 }, undefined],
    ['an element of an unknown type', anyFormElementInstanceSchema, { id: 'x', type: 'Teleporter' }, undefined],
    ['a submission whose time is not ISO text', submissionSchema, { id: 's', userId: 'u', userEmail: 'a@b.example', assessmentId: 'a', courseId: 'c', institutionId: 'i', submittedAt: '5 May', created: '2026-01-01' }, INVALID_DATE],
    ['an attempt whose creation is a date text', attemptSchema, { id: 't', assessmentId: 'a', content: [], answers: [], created: '2026-01-01' }, undefined],
  ] as const)('refuses %s', (_, schema, value, message) => {
    const result = schema.safeParse(value);
    expect(result.success).toBe(false);
    if (message) expect(firstMessage(result)).toBe(message);
  });

  it.each([
    ['0123456789abcdef01234567', true],
    ['0123456789ABCDEF01234567', true],
    ['0123456789abcdef0123456', false],
    ['0123456789abcdef0123456z', false],
    [42, false],
  ])('isObjectId(%j) is %s', (value, expected) => {
    expect(isObjectId(value)).toBe(expected);
  });

  it.each([
    ['2026-03-01', true],
    ['2026-03-01T10:00:00.000Z', true],
    ['2026-03-01T10:00:00+10:00', true],
    ['2026-13-01', false],
    ['March 1, 2026', false],
  ])('isIsoDateString(%j) is %s', (value, expected) => {
    expect(isIsoDateString(value)).toBe(expected);
  });
});
