// Taking an attempt: the learner's attempt list, the attempt form with its autosave, submission and
// offline documents, the attempt page's body and the trainer's preview, with the rules they stand on.
export { AttemptSelection, type AttemptSelectionProps, type AssessmentContentRead } from './AttemptSelection';
export { AssessmentFormContent, ATTEMPT_ID_MISSING, type AssessmentFormContentProps } from './AssessmentFormContent';
export { FormSubmitComponent, type FormSubmitComponentProps } from './FormSubmitComponent';
export { TeacherPreviewForm, previewAttempt, previewUpload, type PreviewedAssessment, type TeacherPreviewFormProps } from './TeacherPreviewForm';
export { PREVIEW_WRITER, type AttemptWriter, type AttemptFormWrite } from './attemptWriter';
export { autofillAnswers, buildInitialAnswers, richTextDefaults } from './initialAnswers';
export { buildFormSchema } from './formSchema';
export * from './selectionRules';
export { openDocument, isWebAddress } from './openDocument';
