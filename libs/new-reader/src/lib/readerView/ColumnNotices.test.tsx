import { act, fireEvent, render, screen } from '@testing-library/react';
import * as React from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { NOTICE_MS, NoticeHost, NoticeProvider, useColumnNotice, useNotices, type ColumnNotice } from './ColumnNotices';
import { THEMES } from './readerThemes';

let notify: (notice: ColumnNotice) => void = () => {};
function Caller() {
  notify = useColumnNotice();
  return null;
}
function Column() {
  const notices = useNotices();
  return (
    <NoticeProvider notices={notices}>
      <Caller />
      <NoticeHost notices={notices} theme={THEMES[0]!} />
    </NoticeProvider>
  );
}

describe('the column notices', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('shows one notice at a time, announced, for nine seconds', () => {
    render(<Column />);
    act(() => notify({ text: 'The voice is busy.' }));
    expect(screen.getByTestId('reader-view-notice')).toHaveTextContent('The voice is busy.');
    expect(screen.getByRole('status')).toHaveTextContent('The voice is busy.');
    act(() => vi.advanceTimersByTime(NOTICE_MS - 1000));
    act(() => notify({ text: 'Translation failed.' }));
    expect(screen.getAllByTestId('reader-view-notice')).toHaveLength(1);
    expect(screen.getByTestId('reader-view-notice')).toHaveTextContent('Translation failed.');
    // The replacement has its own nine seconds.
    act(() => vi.advanceTimersByTime(NOTICE_MS - 1));
    expect(screen.getByTestId('reader-view-notice')).toBeInTheDocument();
    act(() => vi.advanceTimersByTime(1));
    expect(screen.queryByTestId('reader-view-notice')).toBeNull();
  });

  it('runs its action, and "Dismiss" removes it at once', () => {
    const run = vi.fn();
    render(<Column />);
    act(() => notify({ text: 'Could not translate.', action: { label: 'Try again', run } }));
    fireEvent.click(screen.getByRole('button', { name: 'Try again' }));
    expect(run).toHaveBeenCalledOnce();
    expect(screen.queryByTestId('reader-view-notice')).toBeNull();
    act(() => notify({ text: 'Again.' }));
    fireEvent.click(screen.getByRole('button', { name: 'Dismiss' }));
    expect(screen.queryByTestId('reader-view-notice')).toBeNull();
  });
});
