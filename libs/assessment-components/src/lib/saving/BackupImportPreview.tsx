// What a backup would put in each question, drawn with each question's own review, before the user
// restores it.
import type { ComponentType } from 'react';
import { formElementOf, type ReviewComponentProps } from '../elements';
import { isDisplayType, questionNumberOf, type AnyFormElementInstance, type Answer } from '../model';
import type { BackupAnswer } from './backup';

export type BackupKind = 'assessment' | 'grading';

const hasGrading = (answer: BackupAnswer | undefined) => !!answer && ((answer.marks !== undefined && answer.marks !== null) || (typeof answer.notes === 'string' && answer.notes.trim() !== ''));

/** Whether a file-upload answer of the backup names any file. */
export function backupHasFiles(answer: BackupAnswer | undefined): boolean {
  if (!answer) return false;
  const ids = answer.uploadIds;
  return (Array.isArray(ids) && ids.length > 0) || (Array.isArray(answer.answer) && answer.answer.length > 0);
}

export interface BackupImportPreviewProps {
  content: readonly AnyFormElementInstance[];
  answers: readonly BackupAnswer[];
  type: BackupKind;
  startingQuestionNumber?: number;
}

export function BackupImportPreview({ content, answers, type, startingQuestionNumber = 1 }: BackupImportPreviewProps) {
  const byId = new Map(answers.map((answer) => [answer.contentId, answer]));
  const shown = content.filter((element) => !isDisplayType(element.type) && formElementOf(element.type)?.reviewComponent);
  return (
    <div className="lmf-max-h-[400px] lmf-overflow-y-auto lmf-flex lmf-flex-col lmf-gap-3" data-testid="backup-preview">
      {shown.length === 0 && <p>No questions to preview</p>}
      {shown.map((element) => {
        const number = questionNumberOf(content, element.id, startingQuestionNumber);
        const answer = byId.get(element.id);
        if (element.type === 'FileUpload') {
          return (
            <div key={element.id}>
              <p className="lmf-font-semibold">Q{number}: File Upload</p>
              <p className="lmf-text-sm">
                {backupHasFiles(answer)
                  ? 'Previously uploaded files will be preserved. Any files that failed to upload while offline will need to be re-uploaded.'
                  : 'No files were uploaded for this question.'}
              </p>
            </div>
          );
        }
        if (type === 'assessment' && !answer) return <p key={element.id}>Q{number}: No answer in backup</p>;
        if (type === 'grading' && !hasGrading(answer)) return <p key={element.id}>Q{number}: No grading data in backup</p>;
        const Review = formElementOf(element.type)!.reviewComponent as ComponentType<ReviewComponentProps>;
        const studentAnswer = { id: `preview-${element.id}`, contentId: element.id, type: answer!.type, answer: answer!.answer, marks: answer!.marks, notes: answer!.notes, isAutofilled: false } as Answer;
        return (
          <Review
            key={element.id}
            elementInstance={element}
            questionNumber={number}
            studentAnswer={studentAnswer}
            answers={answers as unknown as Answer[]}
            isMarkingComplete={type === 'grading'}
            showExpectedAnswer={false}
          />
        );
      })}
    </div>
  );
}
