// The session's views hear only of the part they read: an item changing redraws the views of that item,
// not those of the tool, so a keystroke in a text box leaves the palette and the other pages alone.
import * as React from 'react';
import { routeFetchTo, scriptedFetch } from '@lumenleaf/api-client/testing';
import { act, screen, waitFor } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { createEmptyAnnotation } from '@lumenleaf/data';
import { annotationsActions } from '@lumenleaf/state';
import { renderInReader } from '../testing/renderReader';
import type { DrawingSession } from './drawingSession';
import { DrawingSessionProvider, useDrawingOperations, useDrawingState } from './DrawingSessionProvider';

const drawn = { tool: 0, item: 0 };

function ToolView() {
  const tool = useDrawingState((session) => session.tool);
  drawn.tool += 1;
  return <p>tool {tool}</p>;
}

function ItemView({ id }: { id: string }) {
  const text = useDrawingState((session) => {
    const item = session.overrides.get(id);
    return item?.type === 'OverlayText' ? item.data.text : '';
  });
  drawn.item += 1;
  return <p>item {text}</p>;
}

function Operations({ into }: { into: { current?: DrawingSession } }) {
  into.current = useDrawingOperations();
  return null;
}

describe('the drawing session’s views', () => {
  it('draw again for a change of what they read, and only for that', async () => {
    routeFetchTo(scriptedFetch().on('POST', '/api/v14/add/annotation', { body: { result: {} } }));
    const session: { current?: DrawingSession } = {};
    const box = createEmptyAnnotation({ type: 'OverlayText', author: 'u1', book: 'b1', color: '#000000', pageNumber: 1, rect: { x: 10, y: 10, width: 200, height: 30 } });
    const { store } = renderInReader(
      <DrawingSessionProvider>
        <ToolView />
        <ItemView id={box.id} />
        <Operations into={session} />
      </DrawingSessionProvider>,
      { user: { id: 'u1', permissions: ['Drawing'] }, readerData: { bookId: 'b1' } },
    );
    act(() => void store.dispatch(annotationsActions.updateCurrentlyDrawing(1)));
    await waitFor(() => expect(screen.getByText('tool Select')).toBeInTheDocument());
    act(() => session.current!.setTool('Text'));
    await waitFor(() => expect(screen.getByText('tool Text')).toBeInTheDocument());

    const before = { ...drawn };
    session.current!.beginTextEdit(box.id);
    for (const text of ['<p>a</p>', '<p>ab</p>', '<p>abc</p>']) {
      act(() => session.current!.updateText({ ...box, data: { ...box.data, text } }));
      await waitFor(() => expect(screen.getByText(`item ${text}`)).toBeInTheDocument());
    }
    expect(drawn.item).toBeGreaterThan(before.item);
    expect(drawn.tool).toBe(before.tool);

    act(() => session.current!.setTool('Pen'));
    await waitFor(() => expect(screen.getByText('tool Pen')).toBeInTheDocument());
  });
});
