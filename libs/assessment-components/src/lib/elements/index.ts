// The element registry and what every element view shares: the contract of an element type's object,
// the question frame and header, the standard review, criteria, stored answers and media sizes.
export * from './formElement';
export { DisplayElements, FormElements, PracticalElements, formElementOf } from './registry';
export { IMAGE_SIZE_OPTIONS, VIDEO_SIZES, imageSizeClass, videoSize, type ImageSize } from './sizes';
export { presignedUrlFor } from './presignedUrl';
export { answerRenderers, registerAnswerRenderer, renderAnswer } from './renderAnswer';
export { UnregisteredElement, elementComponentOf, type UnregisteredElementProps } from './UnregisteredElement';
export { QuestionHeader, questionBadge, type QuestionHeaderProps } from './QuestionHeader';
export { InGroupContext, QuestionFrame, type QuestionFrameProps } from './QuestionFrame';
export { CriteriaBreakdown, CriteriaList, type CriteriaBreakdownProps, type CriteriaListProps } from './CriteriaDisplays';
export { StandardReview, StandardReviewComponent, type StandardReviewProps } from './StandardReview';
