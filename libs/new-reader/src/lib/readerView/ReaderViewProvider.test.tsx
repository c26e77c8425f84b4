import { act, renderHook } from '@testing-library/react';
import * as React from 'react';
import { beforeEach, describe, expect, it } from 'vitest';
import { ReaderViewProvider, useReaderView } from './ReaderViewProvider';
import { DEFAULT_SETTINGS, READER_VIEW_SETTINGS_KEY } from './readerViewSettings';

const wrapper = ({ children }: { children: React.ReactNode }) => <ReaderViewProvider>{children}</ReaderViewProvider>;

describe('ReaderViewProvider', () => {
  beforeEach(() => localStorage.clear());

  it('opens at a passage, and closing clears the target, the panel and the own text', () => {
    const { result } = renderHook(() => useReaderView(), { wrapper });
    act(() => result.current.openAt({ page: 12, text: 'the storm' }));
    expect(result.current).toMatchObject({ open: true, target: { page: 12, text: 'the storm' } });
    act(() => {
      result.current.setPanel('display');
      result.current.setOwnText(true);
    });
    act(() => result.current.setOpen(false));
    expect(result.current).toMatchObject({ open: false, target: undefined, panel: undefined, ownText: false });
    act(() => result.current.setOpen(true));
    expect(result.current).toMatchObject({ open: true, target: undefined, panel: undefined, ownText: false });
  });

  it('stores the whole settings record on every change, and resets only the display settings', () => {
    localStorage.setItem(READER_VIEW_SETTINGS_KEY, JSON.stringify({ voice: 'cloud:v2', theme: 'dark' }));
    const { result } = renderHook(() => useReaderView(), { wrapper });
    expect(result.current.settings).toEqual({ ...DEFAULT_SETTINGS, voice: 'cloud:v2', theme: 'dark' });
    act(() => result.current.updateSettings({ textSize: 1.5 }));
    expect(JSON.parse(localStorage.getItem(READER_VIEW_SETTINGS_KEY)!)).toEqual({ ...DEFAULT_SETTINGS, voice: 'cloud:v2', theme: 'dark', textSize: 1.5 });
    act(() => result.current.resetSettings());
    expect(JSON.parse(localStorage.getItem(READER_VIEW_SETTINGS_KEY)!)).toEqual({ ...DEFAULT_SETTINGS, voice: 'cloud:v2' });
  });
});
