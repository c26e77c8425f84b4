import { describe, expect, it, vi } from 'vitest';
import { assessmentSchema, type Answer } from '../model';
import { previousFailedAnswer } from './PreviousAnswer';
import { previewAttempt, previewUpload } from './TeacherPreviewForm';
import { attempt, element } from './testAttempts';

vi.mock('./AttemptSaveBar', () => ({ AttemptSaveBar: () => null, OrphanedAnswers: () => null }));

describe('the previous answer under a question', () => {
  const question = element('q1', 'TextField', { passMark: 1 });
  it.each([
    ['marks 0 against a pass mark of 1', { marks: 0 }, true],
    ['marks null, counting as 0', { marks: null }, true],
    ['marks reaching the pass mark', { marks: 1 }, false],
    ['no marks member', {}, false],
  ])('%s: shown %s', (_name, members, shown) => {
    const best = attempt({ answers: [{ contentId: 'q1', answer: 'old', isAutofilled: false, ...members } as Answer] });
    expect(previousFailedAnswer(question, best) !== undefined).toBe(shown);
  });
});

describe('the teacher preview', () => {
  const assessment = (data: unknown) =>
    assessmentSchema.parse({ id: 'x1', name: 'Essay', year: 2026, data, uploadDocs: [{ id: 'u1', origFileName: 'print.pdf' }] });

  it('stands in an attempt only when the assessment has offline documents', () => {
    expect(previewAttempt(assessment({ startingQuestionNumber: 1 }), 'x1')).toBeUndefined();
    expect(previewAttempt(assessment({ offlineDocument: { default: [{ uploadId: 'u1' }] } }), 'x1', 5)).toMatchObject({
      id: 'preview-attempt',
      assessmentId: 'x1',
      content: [],
      answers: [],
      submitted: false,
      isMarkingComplete: false,
      canRetry: false,
      moodleUserId: 0,
      created: 5,
      uploadDocs: [expect.objectContaining({ id: 'u1' })],
    });
  });

  it('describes an upload from the file alone', async () => {
    const file = new File(['%PDF'], 'notes.final.pdf', { type: 'application/pdf' });
    expect(await previewUpload(file, 42)).toMatchObject({ id: 'preview-42', fileSize: 4, mimeType: 'application/pdf', origFileExt: 'pdf', origFileName: 'notes.final.pdf', presignedURL: '', s3FileKey: '', deleted: false });
  });
});
