// The demo school's assessments, all published in Year 9 English: a written assessment of two attempts
// with an offline document, an observation checklist, and a novel study group of two tasks; and the
// attempts of Sam and Ava in each state a trainer meets (a draft, one waiting for marking, passed and
// failed). Noah has none.
import { PDFDocument, StandardFonts, rgb } from 'pdf-lib';
import { withMarks } from '../api/attemptRules';
import type { AttemptFiles } from './attemptFiles';
import { Collection, type WireRecord } from './collections';
import type { Db } from './database';

export interface DemoAssessmentFiles {
  store: AttemptFiles;
  /** The written assessment's printable document. */
  offlinePdf: Uint8Array;
}

export interface DemoPeople {
  teacher: string;
  sam: string;
  ava: string;
}

type Id = (name: string) => string;

const OFFLINE_QUESTIONS = ['1. Give your essay a title.', '2. Write your argument: a claim, its evidence and a conclusion.', '3. How did you plan your essay?'];

/** The written assessment's offline document, made the same on every run. */
export async function demoOfflinePdf(): Promise<Uint8Array> {
  const pdf = await PDFDocument.create();
  pdf.setTitle('Persuasive Writing: offline document');
  pdf.setCreationDate(new Date(Date.UTC(2024, 0, 1)));
  pdf.setModificationDate(new Date(Date.UTC(2024, 0, 1)));
  const bold = await pdf.embedFont(StandardFonts.HelveticaBold);
  const plain = await pdf.embedFont(StandardFonts.Helvetica);
  const page = pdf.addPage([595, 842]);
  page.drawText('Persuasive Writing', { x: 60, y: 770, size: 22, font: bold, color: rgb(0, 0.34, 0.64) });
  page.drawText('Complete this document by hand and upload a scan or photo of it.', { x: 60, y: 740, size: 11, font: plain });
  let y = 700;
  for (const question of OFFLINE_QUESTIONS) {
    page.drawText(question, { x: 60, y, size: 12, font: bold });
    for (let line = 1; line <= 6; line++) page.drawLine({ start: { x: 60, y: y - 24 * line }, end: { x: 535, y: y - 24 * line }, thickness: 0.5, color: rgb(0.6, 0.6, 0.6) });
    y -= 190;
  }
  return pdf.save({ useObjectStreams: false });
}

export const question = (id: string, type: string, labelHtml: string, extra: Record<string, unknown> = {}, marks = { passMark: 1, maxMarks: 1, gradeContribution: 1 }) => ({
  id,
  type,
  extraAttributes: { labelHtml, helperText: '', required: true, placeholder: 'Type answer here…', ...extra },
  ...marks,
});

const YEAR = 2026;

export function assessmentRecord(id: Id, name: string, members: Record<string, unknown>, stamp: string): WireRecord {
  return {
    id: id(`assessment:${name}`),
    course: 'Year 9 English',
    assessmentCode: '',
    unitCode: '',
    unitName: '',
    assessmentGroupId: null,
    lifecycleStatus: 'published',
    name,
    description: '',
    content: [],
    allowedAttempts: 1,
    passMark: null,
    year: YEAR,
    created: stamp,
    updated: stamp,
    deleted: false,
    versionKey: '1',
    uploadIds: [],
    data: { startingQuestionNumber: 1, requiredDefault: true, assessmentType: 'traditional' },
    ...members,
  };
}

/** Fills the assessment tables and the files folder; answers the cloud resources that carry them. */
export function seedDemoAssessments(db: Db, files: DemoAssessmentFiles, people: DemoPeople, id: Id, seededAt: number): { type: string; id: string }[] {
  const stamp = new Date(seededAt).toISOString();
  const element = (name: string) => id(`element:${name}`);
  const pdfId = id('upload:persuasive-writing-offline');
  const pdf = files.store.saveBytes({ owner: people.teacher, name: 'persuasive-writing-offline.pdf', mimeType: 'application/pdf', extension: 'pdf' }, files.offlinePdf, pdfId);

  const claim = { id: element('pw-claim'), criteria: 'States a clear claim', marks: 1 };
  const evidence = { id: element('pw-evidence'), criteria: 'Supports the claim with evidence', marks: 2 };
  const persuasive = assessmentRecord(
    id,
    'Persuasive Writing',
    {
      assessmentCode: 'AT1',
      unitCode: 'ENG9-PW',
      unitName: 'Persuasive writing',
      description: '<p>A persuasive essay written from a template.</p>',
      allowedAttempts: 2,
      learnerInstructions:
        '<p>Write a persuasive essay on <strong>whether our school should have a four-day week</strong>.</p><ul><li>Use the template in question 2.</li><li>You may instead print the offline document, complete it by hand and upload a scan.</li></ul>',
      trainerInstructions: '<p>Mark the essay against its two criteria. Allow another attempt when the claim is missing.</p>',
      content: [
        { id: element('pw-intro'), type: 'ParagraphField', extraAttributes: { text: '<p>Answer all three questions. Your work is saved as you type.</p>' } },
        question(element('pw-title'), 'TextField', '<p>Give your essay a title.</p>', { helperText: 'A few words.' }),
        question(
          element('pw-essay'),
          'RichTextField',
          '<p>Write your argument. Fill in each part of the template.</p>',
          { defaultValue: '<p><strong>Claim:</strong> </p><p><strong>Evidence:</strong> </p><p><strong>Conclusion:</strong> </p>', copyPaste: false, criteria: [claim, evidence] },
          { passMark: 2, maxMarks: 3, gradeContribution: 2 },
        ),
        question(element('pw-reflection'), 'TextAreaField', '<p>How did you plan your essay?</p>', { required: false }),
      ],
      uploadIds: [pdfId],
      data: {
        startingQuestionNumber: 1,
        requiredDefault: true,
        assessmentType: 'traditional',
        uploadIds: [pdfId],
        offlineDocument: { default: [{ uploadId: pdfId, fileName: pdf.file_name, fileSize: pdf.file_size, mimeType: pdf.mime_type }] },
      },
    },
    stamp,
  );
  const checklist = assessmentRecord(
    id,
    'Reading Conference Checklist',
    {
      assessmentCode: 'OBS1',
      unitCode: 'ENG9-RC',
      unitName: 'Reading conference',
      trainerInstructions: '<p>Tick each behaviour you observe during the reading conference.</p>',
      content: [
        question(element('rc-expression'), 'CheckboxField', '<p>Reads aloud with expression</p>'),
        question(element('rc-retell'), 'CheckboxField', '<p>Retells the story in order</p>'),
        question(element('rc-motive'), 'CheckboxField', "<p>Explains a character's motive</p>"),
      ],
      data: { startingQuestionNumber: 1, requiredDefault: true, assessmentType: 'checklist' },
    },
    stamp,
  );
  const groupId = id('assessment-group:novel-study');
  const task = (name: string, sortOrder: number, content: unknown[]) =>
    assessmentRecord(id, name, { assessmentGroupId: groupId, sortOrder, unitCode: 'ENG9-NS', unitName: 'Novel study', assessmentCode: `NS${sortOrder}`, content }, stamp);
  const characterMap = task('Character Map', 1, [
    question(element('cm-name'), 'TextField', '<p>Name the main character.</p>'),
    question(element('cm-change'), 'RichTextField', '<p>Describe how they change from the first chapter to the last.</p>'),
  ]);
  const bookReview = task('Book Review', 2, [question(element('br-review'), 'RichTextField', '<p>Write a short review of the novel for a Year 7 reader.</p>')]);

  const assessments = new Collection<WireRecord>(db, 'assessments');
  for (const assessment of [persuasive, checklist, characterMap, bookReview]) assessments.put(assessment, seededAt);
  new Collection<WireRecord>(db, 'assessment_groups').put(
    {
      id: groupId,
      name: 'Novel Study',
      code: 'NS',
      unitName: 'Novel study',
      unitCode: 'ENG9-NS',
      year: YEAR,
      description: 'Two tasks on the class novel.',
      version: { major: 1, minor: 0, global: null },
      rtos: [],
      uploadIds: [],
      created: stamp,
      updated: stamp,
      deleted: false,
    },
    seededAt,
  );

  const day = 24 * 60 * 60 * 1000;
  const attempts = new Collection<WireRecord>(db, 'attempts');
  const attempt = (name: string, assessment: WireRecord, student: string, daysBefore: number, state: { submitted?: boolean; marked?: boolean; notes?: string }, answers: Record<string, unknown>[]) => {
    const created = seededAt - daysBefore * day;
    const record = withMarks(
      {
        id: id(`attempt:${name}`),
        assessmentId: assessment.id,
        moodleUserId: 0,
        userId: student,
        studentUserId: student,
        content: assessment.content,
        answers: answers.map((answer) => ({ isAutofilled: false, ...answer, id: id(`answer:${name}:${String(answer.contentId)}`) })),
        submitted: state.submitted === true,
        ...(state.submitted ? { submittedAt: created + day / 2 } : {}),
        isMarkingComplete: state.marked === true,
        canRetry: false,
        created,
        ...(state.notes ? { notes: state.notes } : {}),
        data: assessment.data,
        learnerInstructions: assessment.learnerInstructions,
        trainerInstructions: assessment.trainerInstructions,
        assessmentUploadIds: assessment.uploadIds,
        uploadIds: [],
        allowedAttempts: assessment.allowedAttempts,
      },
      assessment.passMark,
    );
    attempts.put(record, seededAt);
  };
  const reply = (contentId: string, type: string, answer: unknown, grading: Record<string, unknown> = {}) => ({ contentId: element(contentId), type, answer, ...grading });

  attempt('sam-persuasive-1', persuasive, people.sam, 20, { submitted: true, marked: true, notes: '<p>A good start. Add evidence for your claim and try again.</p>' }, [
    reply('pw-title', 'TextField', 'Four days are enough', { marks: 1 }),
    reply('pw-essay', 'RichTextField', '<p><strong>Claim:</strong> We learn better rested.</p><p><strong>Evidence:</strong> </p><p><strong>Conclusion:</strong> Try it.</p>', {
      marks: 1,
      criterionResults: [
        { criterionId: claim.id, marks: 1 },
        { criterionId: evidence.id, marks: 0 },
      ],
      notes: '<p>Where does this come from? Name a study or a survey.</p>',
    }),
    reply('pw-reflection', 'TextAreaField', '<p>I wrote it the night before.</p>', { marks: 1 }),
  ]);
  attempt('sam-persuasive-2', persuasive, people.sam, 3, {}, [
    reply('pw-title', 'TextField', 'Four days, better learning'),
    reply('pw-essay', 'RichTextField', '<p><strong>Claim:</strong> A four-day week helps us learn.</p><p><strong>Evidence:</strong> </p><p><strong>Conclusion:</strong> </p>'),
  ]);
  attempt('ava-persuasive-1', persuasive, people.ava, 15, { submitted: true, marked: true, notes: '<p>Convincing and well supported.</p>' }, [
    reply('pw-title', 'TextField', 'The case for Fridays off', { marks: 1 }),
    reply('pw-essay', 'RichTextField', '<p><strong>Claim:</strong> A four-day week lifts results.</p><p><strong>Evidence:</strong> Schools that tried it report better attendance.</p><p><strong>Conclusion:</strong> We should trial it.</p>', {
      marks: 3,
      criterionResults: [
        { criterionId: claim.id, marks: 1 },
        { criterionId: evidence.id, marks: 2 },
      ],
    }),
    reply('pw-reflection', 'TextAreaField', '<p>I planned each paragraph first.</p>', { marks: 1 }),
  ]);
  attempt('ava-checklist-1', checklist, people.ava, 10, { submitted: true, marked: true }, [
    reply('rc-expression', 'CheckboxField', true, { marks: 1 }),
    reply('rc-retell', 'CheckboxField', true, { marks: 1 }),
    reply('rc-motive', 'CheckboxField', true, { marks: 1 }),
  ]);
  attempt('sam-character-map-1', characterMap, people.sam, 5, { submitted: true }, [
    reply('cm-name', 'TextField', 'Jonas'),
    reply('cm-change', 'RichTextField', '<p>He starts out trusting the rules and ends up leaving to save Gabriel.</p>'),
  ]);
  attempt('ava-character-map-1', characterMap, people.ava, 1, {}, [reply('cm-name', 'TextField', 'Jonas')]);

  return [
    { type: 'VETAssessment', id: persuasive.id },
    { type: 'VETAssessment', id: checklist.id },
    { type: 'AssessmentGroup', id: groupId },
  ];
}
