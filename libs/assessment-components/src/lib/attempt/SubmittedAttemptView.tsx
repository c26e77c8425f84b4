// A submitted attempt, read-only: its offline documents with the outcome and the trainer's feedback
// documents, then every element's review.
import { Badge, Button } from '@lumenleaf/design-system';
import { Download, FileText } from 'lucide-react';
import { elementComponentOf } from '../elements/UnregisteredElement';
import type { ReviewComponentProps } from '../elements/formElement';
import { OutcomeLabels, questionNumberOf, type AnyFormElementInstance, type Attempt } from '../model';
import { documentAddress, documentBadge, megabytesText } from './offlineDocuments';
import { openDocument } from './openDocument';

export interface SubmittedAttemptViewProps {
  attempt: Attempt;
  content: readonly AnyFormElementInstance[];
  startingQuestionNumber: number;
}

export function SubmittedAttemptView({ attempt, content, startingQuestionNumber }: SubmittedAttemptViewProps) {
  const completed = attempt.completedOfflineDocuments ?? [];
  const feedback = attempt.offlineFeedbackDocuments ?? [];
  return (
    <div data-testid="submitted-attempt" className="lmf-flex lmf-flex-col lmf-gap-4">
      {completed.length > 0 && (
        <section className="lmf-flex lmf-flex-col lmf-gap-2 lmf-rounded-md lmf-border lmf-p-4">
          <h2 className="lmf-font-semibold">Offline Assessment Submission</h2>
          {completed.map((doc, index) => (
            <div key={`${doc.uploadId}-${index}`} data-testid="offline-document-row" className="lmf-flex lmf-flex-wrap lmf-items-center lmf-gap-3">
              <Badge variant="outline">{documentBadge(doc.mimeType)}</Badge>
              <span className="lmf-break-all lmf-font-medium">{doc.fileName}</span>
              <span className="lmf-text-sm lmf-text-muted-foreground">{megabytesText(doc.fileSize)}</span>
              <Button variant="link" size="sm" onClick={() => openDocument(documentAddress(doc.uploadId, attempt.uploadDocs))}>
                View Document
              </Button>
            </div>
          ))}
          {attempt.offlineDocumentResult && (
            <p>
              <span className="lmf-font-semibold">Result:</span>{' '}
              {attempt.offlineDocumentResult === 'S' ? OutcomeLabels.satisfactory : OutcomeLabels.notYetSatisfactory}
            </p>
          )}
        </section>
      )}
      {feedback.map((doc, index) => (
        <section key={`${doc.uploadId}-${index}`} className="lmf-flex lmf-flex-wrap lmf-items-center lmf-gap-3 lmf-rounded-md lmf-border lmf-p-4">
          <FileText className="lmf-h-4 lmf-w-4" aria-hidden />
          <span className="lmf-font-semibold">Feedback Document</span>
          <span className="lmf-break-all">{doc.fileName}</span>
          <Button variant="outline" size="sm" onClick={() => openDocument(documentAddress(doc.uploadId, attempt.uploadDocs))}>
            <Download className="lmf-mr-1 lmf-h-4 lmf-w-4" aria-hidden />
            Download Feedback
          </Button>
        </section>
      ))}
      {content.map((element) => {
        const Review = elementComponentOf(element.type, 'reviewComponent') as React.ComponentType<ReviewComponentProps>;
        const answer = attempt.answers.find((each) => each.contentId === element.id);
        return (
          <div key={element.id} data-content-id={element.id}>
            <Review
              elementInstance={element}
              questionNumber={questionNumberOf(content, element.id, startingQuestionNumber)}
              studentAnswer={answer}
              isMarkingComplete={attempt.isMarkingComplete}
              answers={attempt.answers}
              isAutofilled={answer?.isAutofilled}
            />
          </div>
        );
      })}
    </div>
  );
}
