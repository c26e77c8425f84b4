// The words every assessment view uses for its judgements.
export const OutcomeLabels = {
  satisfactory: 'Satisfactory',
  notYetSatisfactory: 'Not Yet Satisfactory',
  /** Appended to a total, with its leading blank. */
  gradeBadgePass: ' ✓ Satisfactory',
  gradeBadgeFail: ' ✗ Not Yet Satisfactory',
  met: 'Met',
  notMet: 'Not met',
  notMarked: 'Not marked',
  requiredForOutcome: 'Required for Satisfactory',
  /** As in "2 of 3 for Satisfactory". */
  forOutcome: 'for Satisfactory',
  /** A question's marks summary is shown neither to trainers nor to students. */
  showQuestionGradingSummary: false,
} as const;
