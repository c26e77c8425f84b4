import { fireEvent, render, screen } from '@testing-library/react';
import * as React from 'react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { layOut } from './layOut';
import type { ReaderBlock } from './readerText';
import { ReaderColumn } from './ReaderColumn';
import { ReaderViewProvider } from './ReaderViewProvider';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { Provider } from 'react-redux';
import { makeReaderStore } from '../testing/testStore';

const block = (page: number, text: string): ReaderBlock => ({ page, kind: 'paragraph', runs: [{ text, item: 0, start: 0, end: text.length }] });

function column(items: ReturnType<typeof layOut>, onOutside = vi.fn()) {
  render(
    <Provider store={makeReaderStore()}>
      <QueryClientProvider client={new QueryClient()}>
        <ReaderViewProvider>
          <div onClick={onOutside}>
            <ReaderColumn items={items} pageKey="1" labelOf={(page) => `p${page}`} regionLabel="Page 1 of 2" closeLabel="Close Immersive Reader" onClose={() => {}} />
          </div>
        </ReaderViewProvider>
      </QueryClientProvider>
    </Provider>,
  );
  return onOutside;
}

describe('ReaderColumn', () => {
  // A desktop window: no query of a phone's matches.
  beforeEach(() => {
    vi.stubGlobal('matchMedia', (query: string) => ({ matches: false, media: query, addEventListener() {}, removeEventListener() {} }));
    return () => vi.unstubAllGlobals();
  });

  it('puts a rejoined word whole before the page marker, and the marker between the parts of a space join', () => {
    const hyphen = layOut(2, new Map([[1, [block(1, 'They asked for more informa-')]], [2, [block(2, 'tion about the ship.')]]]), true).filter((item) => 'parts' in item);
    const space = layOut(2, new Map([[1, [block(1, 'The storm was')]], [2, [block(2, 'still raging.')]]]), true).filter((item) => 'parts' in item);
    column([...hyphen, ...space.map((item) => ({ ...item, key: 'other' }))]);
    const [first, second] = screen.getAllByText((_, element) => element?.tagName === 'P' && element.hasAttribute('data-block'));
    expect(first).toHaveTextContent('They asked for more informationPage p2 about the ship.');
    expect(second).toHaveTextContent('The storm was Page p2 still raging.');
    expect(first!.querySelector('[data-marker]')).toHaveTextContent('Page p2');
    expect(first!.getAttribute('data-block')).toBe('1-0');
  });

  it('sets book text as text, and keeps its clicks from the reader around it', () => {
    const outside = column(layOut(1, new Map([[1, [block(1, '<img src=x onerror="window.leaked=1"> plain')]]]), true));
    const paragraph = screen.getByText(/plain/);
    expect(paragraph.querySelector('img')).toBeNull();
    expect(paragraph).toHaveTextContent('<img src=x onerror="window.leaked=1"> plain');
    fireEvent.click(paragraph);
    fireEvent.click(screen.getByRole('toolbar'));
    expect(outside).not.toHaveBeenCalled();
    expect(screen.getByRole('region', { name: 'Page 1 of 2' })).toHaveAttribute('tabindex', '0');
  });
});
