import * as React from 'react';
import { act, fireEvent, screen, waitFor } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { renderInReader } from '../testing/renderReader';
import { stripStatus, ThreadStrip, type StripThread, type StripWho } from './ThreadStrip';

describe('the strip’s status line', () => {
  const both = { mine: true, shared: true };
  it.each<[number, number, 'loading' | 'failed' | 'done', StripWho, string | undefined]>([
    [1, 1, 'done', both, undefined],
    [0, 0, 'loading', both, 'Loading notes…'],
    [0, 0, 'failed', both, 'Notes couldn’t be loaded. Check your connection.'],
    [0, 0, 'done', both, 'No highlights or notes on this page yet.'],
    [0, 2, 'loading', { mine: false, shared: false }, 'Turn on Mine or Shared with me to list them.'],
    [0, 2, 'done', { mine: true, shared: false }, 'Nothing of yours on this page.'],
    [0, 2, 'done', { mine: false, shared: true }, 'Nothing shared with you on this page.'],
  ])('%i listed of %i, %s', (listed, all, load, who, text) => expect(stripStatus(listed, all, load, who)).toBe(text));
});

const thread = (id: string, author: string, over: Partial<StripThread['annotation']> = {}, comments: StripThread['comments'] = []): StripThread => ({
  annotation: { id, author, selectedText: `quote ${id}`, color: '#ff0000', ...over },
  comments,
  pageNumber: 3,
  top: 0,
  item: false,
});

function Strip({ expandedId, onSend, onOpenThread = () => {} }: { expandedId?: string; onSend(thread: StripThread, text: string): Promise<void>; onOpenThread?(id?: string): void }) {
  const [expanded, setExpanded] = React.useState(expandedId);
  return (
    <ThreadStrip
      pageNumber={3}
      width={600}
      height={300}
      side={false}
      threads={[thread('mine', 'me', { text: 'My note' }), thread('theirs', 'ava', {}, [{ id: 'c1', authorId: 'ava', text: 'Look here' }])]}
      userId="me"
      nameOf={(id) => (id === 'me' ? 'You' : id === 'ava' ? 'Ava Patel' : 'Cloud member')}
      expandedId={expanded}
      loadState="done"
      onOpenThread={(id) => {
        onOpenThread(id);
        setExpanded(id);
      }}
      onClose={() => {}}
      onShowInPage={() => {}}
      onSend={onSend}
      renderFilter={({ who, onChange, counts }) => (
        <button type="button" onClick={() => onChange({ ...who, shared: !who.shared })}>{`Shared with me (${counts.shared})`}</button>
      )}
      renderPill={() => null}
    />
  );
}

describe('the strip', () => {
  it('keeps the expanded thread listed whatever the filter, and folds on a press outside', async () => {
    const opened = vi.fn();
    renderInReader(
      <div>
        <p>the page</p>
        <Strip expandedId="theirs" onSend={async () => {}} onOpenThread={opened} />
      </div>,
    );
    expect(screen.getByRole('region', { name: 'Comments on page 3' })).toBeInTheDocument();
    expect(screen.getByText('Look here').closest('[data-comment-id]')).toHaveAttribute('data-comment-on', 'theirs');
    fireEvent.click(screen.getByRole('button', { name: 'Shared with me (1)' }));
    expect(screen.getByRole('button', { name: /quote theirs/ })).toHaveAttribute('aria-expanded', 'true');
    fireEvent.pointerDown(screen.getByText('the page'));
    expect(opened).toHaveBeenLastCalledWith(undefined);
    await waitFor(() => expect(screen.queryByRole('button', { name: /quote theirs/ })).toBeNull());
    expect(screen.getByRole('button', { name: /quote mine/ })).toBeInTheDocument();
  });

  it('gives a failed comment back to its field and leaves the other thread’s draft alone', async () => {
    let fail!: (error: Error) => void;
    const onSend = vi.fn(() => new Promise<void>((_resolve, reject) => (fail = reject)));
    renderInReader(<Strip expandedId="mine" onSend={onSend} />);
    const field = () => screen.getByRole('textbox', { name: 'Write a comment' });
    fireEvent.change(field(), { target: { value: 'Draft for mine' } });
    fireEvent.click(screen.getByRole('button', { name: /quote theirs/ }));
    fireEvent.change(field(), { target: { value: '  Hello Ava ' } });
    fireEvent.click(screen.getByRole('button', { name: 'Send' }));
    expect(field()).toHaveValue('');
    expect(onSend).toHaveBeenCalledWith(expect.objectContaining({ annotation: expect.objectContaining({ id: 'theirs' }) }), 'Hello Ava');
    await act(async () => fail(new Error('offline')));
    expect(field()).toHaveValue('Hello Ava');
    expect(screen.getByRole('alert')).toHaveTextContent("Your comment wasn't sent. Check your connection and try again.");
    fireEvent.change(field(), { target: { value: 'Hello Ava!' } });
    expect(screen.queryByRole('alert')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: /quote mine/ }));
    expect(field()).toHaveValue('Draft for mine');
  });
});
