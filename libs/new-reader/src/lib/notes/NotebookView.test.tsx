import * as React from 'react';
import { fireEvent, render, screen, within } from '@testing-library/react';
import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import { notebookEntries } from './notebookEntries';
import { notebookStatus, NotebookView, type NotebookWho } from './NotebookView';
import { bookThreads, commentsBySubject } from './threads';

describe('the notebook’s status line', () => {
  const both = { mine: true, shared: true };
  it.each<[number, number, boolean, 'loading' | 'failed' | 'done', NotebookWho, string | undefined]>([
    [2, 2, false, 'done', both, undefined],
    [0, 0, false, 'loading', both, 'Loading notes…'],
    [0, 0, false, 'failed', both, 'Notes couldn’t be loaded. Check your connection, then close this and open it again.'],
    [0, 0, true, 'done', both, 'No highlights or annotations in this book yet. Select some text to make one.'],
    [0, 3, true, 'done', both, 'Nothing matches your search.'],
    [0, 3, false, 'done', { mine: false, shared: false }, 'Turn on Mine or Shared with me to list annotations.'],
    [0, 3, false, 'done', { mine: true, shared: false }, "You haven't annotated this book yet."],
    [0, 3, false, 'done', { mine: false, shared: true }, 'Nobody has shared anything in this book with you yet.'],
  ])('%i of %i', (shown, all, searching, load, who, text) => expect(notebookStatus(shown, all, searching, load, who)).toBe(text));
});

// jsdom lays nothing out: the list's box gets a height, so the windowed list has rows in view.
const sized = ['clientHeight', 'clientWidth', 'offsetHeight', 'offsetWidth'] as const;
beforeAll(() => {
  for (const key of sized) Object.defineProperty(HTMLElement.prototype, key, { configurable: true, get: () => (key.endsWith('Height') ? 600 : 320) });
});
afterAll(() => {
  for (const key of sized) delete (HTMLElement.prototype as unknown as Record<string, unknown>)[key];
});

describe('the notebook', () => {
  it('finds two words in a quote and a comment, counts by whose, and opens each kind', () => {
    const annotations = [
      { id: 'h1', type: 'Text', author: 'me', selectedText: 'the heron', text: 'Look', location: { pageNumber: 2 }, data: { rects: [{ x: 0, y: 5 }] } },
      { id: 'h2', type: 'Text', author: 'ava', selectedText: 'the bridge', location: { pageNumber: 1 }, data: { rects: [{ x: 0, y: 5 }] } },
      { id: 'e1', type: 'Path', author: 'ava', selectedText: '', created: '2024', location: { pageNumber: 2 }, data: { rect: {}, stroke: '#00ff00' } },
    ];
    const comments = commentsBySubject([{ subjectType: 'Annotation', subjectId: 'h2', text: 'old stones', created: '1' }]);
    const entries = notebookEntries(bookThreads(annotations, comments, true), annotations, comments, (id) => (id === 'me' ? 'You' : 'Ava Patel'));
    const onOpen = vi.fn();
    render(
      <NotebookView
        entries={entries}
        userId="me"
        nameOf={(id) => (id === 'me' ? 'You' : 'Ava Patel')}
        loadState="done"
        who={{ mine: true, shared: true }}
        passes={() => true}
        renderFilter={(counts) => <p>{`Mine ${counts.mine}, shared ${counts.shared}`}</p>}
        onOpen={onOpen}
      />,
    );
    expect(screen.getByText('Mine 1, shared 2')).toBeInTheDocument();
    expect([...document.querySelectorAll('section[aria-label]')].map((section) => section.getAttribute('aria-label'))).toEqual(['Page 1', 'Page 2']);
    fireEvent.click(screen.getByLabelText('Drawing by Ava Patel, page 2. Opens in Enhanced Annotations.'));
    expect(onOpen).toHaveBeenLastCalledWith(expect.objectContaining({ kind: 'enhanced', pageNumber: 2 }));

    fireEvent.change(screen.getByLabelText('Search notes and comments'), { target: { value: 'BRIDGE stones' } });
    expect(screen.getByText('Mine 0, shared 1')).toBeInTheDocument();
    const page1 = document.querySelector<HTMLElement>('section[aria-label="Page 1"]')!;
    fireEvent.click(within(page1).getByText('“the bridge”'));
    expect(onOpen).toHaveBeenLastCalledWith(expect.objectContaining({ kind: 'highlight', annotation: expect.objectContaining({ id: 'h2' }) }));
    expect(within(page1).getByText('1 comment')).toBeInTheDocument();
  });

  it('draws only the rows in view of a long list, each page’s in its section', () => {
    const annotations = Array.from({ length: 2000 }, (_, n) => ({ id: `h${n}`, type: 'Text', author: 'me', selectedText: `line ${n}`, location: { pageNumber: 1 + Math.floor(n / 200) }, data: { rects: [{ x: 0, y: n % 200 }] } }));
    const entries = notebookEntries(bookThreads(annotations, new Map(), true), [], new Map(), () => 'You');
    render(<NotebookView entries={entries} userId="me" nameOf={() => 'You'} loadState="done" who={{ mine: true, shared: true }} passes={() => true} renderFilter={() => null} onOpen={() => {}} />);
    const drawn = document.querySelectorAll('[data-notebook-entry]').length;
    expect(drawn).toBeGreaterThan(5);
    expect(drawn).toBeLessThan(40);
    expect(document.querySelector('section[aria-label="Page 1"]')).toHaveTextContent('“line 0”');
  });
});
