// Keeping an attempt's work safe: the attempt updater with its serialised writes, the grading merge, the
// save status bar, the backup file with its restore dialog and preview, and the orphaned answers notice.
export * from './mergeGradingAnswer';
export * from './useAttemptUpdate';
export { hasTurnsPending } from './writeTurns';
export * from './backup';
export * from './backupActions';
export * from './orphanedAnswers';
export * from './SaveStatusBar';
export * from './BackupImportDialog';
export * from './BackupImportPreview';
export * from './OrphanedAnswersNotice';
