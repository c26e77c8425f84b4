// The feedback button of trial users: a short idea or problem report with a screenshot of the page.
export { FeedbackUI, type FeedbackUIProps } from './lib/FeedbackUI';
export { feedbackRecord, type FeedbackRecord, type FeedbackType } from './lib/feedbackRecord';
