import * as React from 'react';
import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { PagePipsView, type PipMarker } from './PagePipsView';

const marker = (id: string, top: number, pip: PipMarker['pip'], name: string): PipMarker => ({ id, top, pip, item: false, initials: 'AP', name, color: '#ff0000' });

describe('a page’s markers', () => {
  it('places neighbours apart, shows whose and how shared, and opens the strip at one', () => {
    const onMarker = vi.fn();
    const onCorner = vi.fn();
    const page = vi.fn();
    render(
      <div onClick={page}>
        <PagePipsView
          pageNumber={4}
          scale={1}
          markers={[
            marker('a', 100, { kind: 'theirs', comments: 2 }, "Ava Patel's highlight. 2 comments."),
            marker('b', 110, { kind: 'shared', audience: 'class', status: 'waiting', comments: 0 }, 'Your highlight, shared with the cloud. Waiting for your teacher.'),
            marker('c', 120, { kind: 'private', comments: 1 }, 'Your highlight, private. 1 comment.'),
          ]}
          stripOpen
          expandedId="b"
          outline={{ lines: [{ left: 10, top: 110, width: 50, height: 12 }], item: false }}
          tourPage
          onMarker={onMarker}
          onCorner={onCorner}
        />
      </div>,
    );
    const tops = ['a', 'b', 'c'].map((id) => (document.querySelector(`[data-pip="${id}"]`) as HTMLElement).style.top);
    expect(tops).toEqual(['100px', '126px', '152px']);
    expect(screen.getByRole('button', { name: "Ava Patel's highlight. 2 comments." })).toHaveTextContent('AP2');
    const waiting = screen.getByRole('button', { name: /Waiting for your teacher/ });
    expect(waiting).toHaveAttribute('aria-pressed', 'true');
    expect(waiting.querySelector('[data-badge]')).toHaveAttribute('data-badge', 'waiting');
    expect(screen.getByRole('button', { name: 'Your highlight, private. 1 comment.' })).toHaveTextContent('1');
    expect(document.querySelectorAll('[data-expanded-outline]')).toHaveLength(1);

    fireEvent.click(screen.getByRole('button', { name: /Ava Patel/ }));
    expect(onMarker).toHaveBeenCalledWith('a');
    const corner = screen.getByRole('button', { name: 'Notes and comments on this page (3)' });
    expect(corner).toHaveAttribute('data-tour', 'reader.pageNotes');
    fireEvent.click(corner);
    expect(onCorner).toHaveBeenCalled();
    expect(page).not.toHaveBeenCalled();
  });
});
