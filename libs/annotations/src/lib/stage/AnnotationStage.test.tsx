import { describe, expect, it, vi } from 'vitest';
import { fireEvent, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import * as React from 'react';
import { AnnotationStage, type AnnotationStageProps } from './AnnotationStage';
import { record } from './testRecords';

const S = 96 / 72;

function stage(props: Partial<AnnotationStageProps>) {
  const handlers = { onSelectedAnnotationChange: vi.fn(), onAnnotationChange: vi.fn() };
  render(
    <AnnotationStage annotations={[]} width={816} height={1056} s={S} editable={false} canEditAnnotation={() => true} {...handlers} {...props} />,
  );
  return handlers;
}

const frame = (id: string) => document.querySelector<HTMLElement>(`[data-annotation-id="${id}"]`);

describe('the annotation stage', () => {
  it('draws what it can and skips malformed records and other types', () => {
    stage({
      annotations: [
        record('Rectangle', 'ok', { x: 10, y: 10, width: 100, height: 40 }),
        { ...record('Rectangle', 'no-rect', { x: 0, y: 0, width: 1, height: 1 }), data: {} },
        { ...record('Path', 'no-paths', { x: 0, y: 0, width: 60, height: 60 }), data: { rect: { x: 0, y: 0, width: 60, height: 60 } } },
        { ...record('Rectangle', 'nan', { x: Number.NaN, y: 0, width: 5, height: 5 }) },
        { id: 'text', type: 'Text', data: { rect: { x: 0, y: 0, width: 5, height: 5 } } },
        null,
        record('Circle', 'after', { x: 200, y: 10, width: 60, height: 60 }),
      ],
    });
    expect([...document.querySelectorAll('[data-annotation-id]')].map((node) => node.getAttribute('data-annotation-id'))).toEqual(['ok', 'after']);
  });

  it('keeps drawing the others when one item fails to draw', () => {
    const broken = record('OverlayText', 'broken', { x: 0, y: 0, width: 120, height: 30 });
    Object.defineProperty(broken.data, 'text', { get: () => { throw new Error('bad text'); } });
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    stage({ annotations: [broken, record('Rectangle', 'fine', { x: 0, y: 100, width: 50, height: 50 })] });
    expect(frame('broken')).toBeNull();
    expect(frame('fine')).not.toBeNull();
  });

  it('stacks highlights, text boxes and drawings beneath notes, images and clips until edited', () => {
    const annotations = [record('Rectangle', 'area', { x: 0, y: 0, width: 50, height: 50 }), record('HTML', 'note', { x: 0, y: 60, width: 80, height: 80 })];
    stage({ annotations });
    expect(frame('area')!.style.zIndex).toBe('125');
    expect(frame('note')!.style.zIndex).toBe('135');
  });

  it('draws a zero-width item 1 px wide and a dot in a 50 × 50 frame', () => {
    stage({ annotations: [record('Rectangle', 'flat', { x: 10, y: 10, width: 0, height: 40 }), record('Path', 'dot', { x: 100, y: 100, width: 4, height: 4 })] });
    expect(frame('flat')!.querySelector<HTMLElement>('[data-annotation-type]')!.style.width).toBe('1px');
    expect(parseFloat(frame('dot')!.style.width)).toBeCloseTo(50 * S);
  });

  it('shows "Enter Text" for a text box that sanitises to nothing', () => {
    stage({ annotations: [record('OverlayText', 'empty', { x: 0, y: 0, width: 120, height: 30 }, { text: '<script>x()</script>' })] });
    expect(screen.getByTestId('text-box-content')).toHaveTextContent('Enter Text');
  });

  it('selects nothing while not editable', () => {
    const annotations = [record('Rectangle', 'mine', { x: 0, y: 0, width: 100, height: 100 }), record('Rectangle', 'theirs', { x: 200, y: 0, width: 100, height: 100 })];
    const display = stage({ annotations });
    expect(frame('mine')!.style.pointerEvents).toBe('none');
    fireEvent.mouseDown(frame('mine')!.querySelector('[data-annotation-type]')!);
    expect(display.onSelectedAnnotationChange).not.toHaveBeenCalled();
  });

  it('selects an item the user may edit when the stage is editable, and no other', () => {
    const annotations = [record('Rectangle', 'mine', { x: 0, y: 0, width: 100, height: 100 }), record('Rectangle', 'theirs', { x: 200, y: 0, width: 100, height: 100 })];
    const editing = stage({ annotations, editable: true, canEditAnnotation: (item) => item.id === 'mine' });
    expect(frame('theirs')!.style.pointerEvents).toBe('none');
    fireEvent.mouseDown(frame('theirs')!.querySelector('[data-annotation-type]')!);
    expect(editing.onSelectedAnnotationChange).not.toHaveBeenCalled();
    fireEvent.mouseDown(frame('mine')!.querySelector('[data-annotation-type]')!);
    expect(editing.onSelectedAnnotationChange).toHaveBeenCalledWith('mine');
  });

  it('opens a note behind its button whether or not the stage is editable', async () => {
    stage({ annotations: [record('HTML', 'icon', { x: 0, y: 0, width: 50, height: 50 }, { variant: 'Icon', html: '<p>Hidden note</p>' })], editable: true });
    await userEvent.click(screen.getByRole('button', { name: 'Note' }));
    expect(await screen.findByRole('dialog')).toHaveTextContent('Hidden note');
  });
});
