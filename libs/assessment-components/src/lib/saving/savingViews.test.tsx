import { TooltipProvider } from '@lumenleaf/design-system';
import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import type { AnyFormElementInstance } from '../model';
import { BackupImportDialog } from './BackupImportDialog';
import { OrphanedAnswersNotice } from './OrphanedAnswersNotice';
import { SaveStatusBar } from './SaveStatusBar';
import type { SaveStatus } from './useAttemptUpdate';

function bar(status: SaveStatus) {
  const calls = { exported: 0, retried: 0, imported: [] as string[] };
  render(
    <TooltipProvider>
      <SaveStatusBar status={status} onExport={() => calls.exported++} onRetry={() => calls.retried++} onImport={(file) => calls.imported.push(file.name)} />
    </TooltipProvider>,
  );
  return calls;
}

describe('SaveStatusBar', () => {
  it.each<[SaveStatus, string, boolean]>([
    ['saving', 'Saving...', false],
    ['saved', 'Saved', false],
    ['error', 'Save failed', true],
    ['idle', 'Up to date', false],
  ])('%s reads "%s", offering retry and backup only after a failure', (status, text, failed) => {
    bar(status);
    expect(screen.getByRole('status')).toHaveTextContent(text);
    expect(screen.queryByRole('button', { name: 'Retry saving' }) !== null).toBe(failed);
    expect(screen.queryByRole('button', { name: 'Back up your work' }) !== null).toBe(failed);
  });

  it('retries and backs up after a failure, and takes the same file twice from a chooser limited to .json', async () => {
    const user = userEvent.setup();
    const calls = bar('error');
    await user.click(screen.getByRole('button', { name: 'Retry saving' }));
    await user.click(screen.getByRole('button', { name: 'Back up your work' }));
    const chooser = screen.getByTestId('backup-file-chooser') as HTMLInputElement;
    expect(chooser.accept).toBe('.json');
    const file = new File(['{}'], 'assessment-backup-2026-03-05.json', { type: 'application/json' });
    await user.upload(chooser, file);
    expect(chooser.value).toBe('');
    await user.upload(chooser, file);
    expect(calls).toEqual({ exported: 1, retried: 1, imported: [file.name, file.name] });
  });
});

describe('BackupImportDialog', () => {
  it('reviews, confirms in a second step, goes back, and restores', async () => {
    const user = userEvent.setup();
    const onConfirm = vi.fn();
    const onBackupFirst = vi.fn();
    const content = [{ id: 'up', type: 'FileUpload', extraAttributes: {} }] as unknown as AnyFormElementInstance[];
    render(
      <BackupImportDialog
        open
        onOpenChange={() => undefined}
        type="assessment"
        content={content}
        onConfirm={onConfirm}
        onBackupFirst={onBackupFirst}
        importData={{ version: 1, exportedAt: '2026-03-05T11:30:00.000Z', attemptId: 't1', moodleUserId: 0, answers: [{ contentId: 'a', answer: 'x' }, { contentId: 'b', answer: '' }, { contentId: 'c', answer: null }] }}
      />,
    );
    expect(screen.getByText(/1 answered/)).toBeInTheDocument();
    expect(screen.getByText('Note about file uploads')).toBeInTheDocument();
    expect(screen.getByText('All your current answers will be replaced.')).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Backup' }));
    expect(onBackupFirst).toHaveBeenCalledOnce();
    expect(screen.getByRole('button', { name: 'Downloaded' })).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Restore Backup' }));
    expect(screen.getByText('Are you sure you want to restore this backup?')).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Go Back' }));
    await user.click(screen.getByRole('button', { name: 'Restore Backup' }));
    await user.click(screen.getByRole('button', { name: 'Yes, Restore Backup' }));
    expect(onConfirm).toHaveBeenCalledOnce();
  });

  it('says when the content is not loaded', () => {
    render(<BackupImportDialog open onOpenChange={() => undefined} type="grading" content={null} onConfirm={() => undefined} onBackupFirst={() => undefined} importData={{ version: 1, exportedAt: '', attemptId: null, moodleUserId: null, answers: [{ contentId: 'a', answer: null, marks: 2 }] }} />);
    expect(screen.getByText('Preview not available - content not loaded')).toBeInTheDocument();
    expect(screen.getByText(/1 graded/)).toBeInTheDocument();
  });
});

describe('OrphanedAnswersNotice', () => {
  it('lists each orphaned answer with its type in words and its value', async () => {
    const user = userEvent.setup();
    render(
      <OrphanedAnswersNotice
        answers={[
          { contentId: 'x', type: 'TextField', answer: true, isAutofilled: false },
          { contentId: 'y', type: 'DateRangeField', answer: { from: '2026-01-01' }, isAutofilled: false },
          { contentId: 'z', type: 'FillInTheBlankField', answer: [{ id: 0, value: '' }], isAutofilled: false },
        ]}
      />,
    );
    await user.click(screen.getByRole('button', { name: /Orphaned Answers Found/ }));
    expect(screen.getByText(/We found 3 orphaned answers that don't/)).toBeInTheDocument();
    expect(screen.getByText('Text Field')).toBeInTheDocument();
    expect(screen.getByText('Checked')).toBeInTheDocument();
    expect(screen.getByText('2026-01-01 — ?')).toBeInTheDocument();
    expect(screen.getByText('Blank 1: empty')).toBeInTheDocument();
  });
});
