// One item's frame on the stage: it places the viewer, picks the item up, and hands a finished move or
// resize to the stage's owner as a changed record. Between gestures it keeps nothing of its own.
import * as React from 'react';
import { Rnd, type Props as RndProps } from 'react-rnd';
import type { AnnotationRect, EnhancedAnnotation } from '../records/records';
import { useMediaRatio } from '../media/measuredRatios';
import { AnnotationViewer } from '../viewers/AnnotationViewer';
import { draggedRect, framePlacement, minSizeOf, resizedRect, stackLevel } from './geometry';
import { BOX_HANDLE_STYLES, BOX_RESIZING, TEXT_BOX_HANDLE_STYLES, TEXT_BOX_HANDLES, TEXT_BOX_RESIZING } from './handles';

export interface AnnotationFrameProps {
  annotation: EnhancedAnnotation;
  s: number;
  editable: boolean;
  selected: boolean;
  mayEdit: boolean;
  onSelect(id: string): void;
  onChange(record: EnhancedAnnotation): void;
}

interface Gesture extends AnnotationRect {
  dragging: boolean;
  resizing: boolean;
}

const OUTLINE = '1px dashed #9ca3af';

function useFrameRatio(annotation: EnhancedAnnotation): number | boolean {
  const ratio = useMediaRatio(annotation.type === 'Media' ? annotation.data : undefined);
  if (annotation.type !== 'Media') return false;
  // A clip shown as a button keeps whatever shape its frame has.
  if (annotation.data.variant === 'Icon') return true;
  return ratio ?? false;
}

/** Touches on an editable frame move the item, never the page under it. */
function useNoScrollWhilePressed(rnd: React.RefObject<Rnd | null>, active: boolean) {
  React.useEffect(() => {
    const element = rnd.current?.getSelfElement();
    if (!element || !active) return;
    const cancel = (event: TouchEvent) => event.preventDefault();
    element.addEventListener('touchstart', cancel, { passive: false });
    element.addEventListener('touchmove', cancel, { passive: false });
    return () => {
      element.removeEventListener('touchstart', cancel);
      element.removeEventListener('touchmove', cancel);
    };
  }, [rnd, active]);
}

export const AnnotationFrame = React.memo(function AnnotationFrame({ annotation, s, editable, selected, mayEdit, onSelect, onChange }: AnnotationFrameProps) {
  const rnd = React.useRef<Rnd>(null);
  const text = React.useRef<HTMLDivElement>(null);
  const [gesture, setGesture] = React.useState<Gesture | undefined>();
  const { rect } = annotation.data;
  const isTextBox = annotation.type === 'OverlayText';
  const { frame, padX, padY, padded } = framePlacement(annotation.type, rect, annotation.data as { variant?: string }, s);
  const min = minSizeOf(annotation.type, annotation.data as { variant?: string });
  const movable = editable && mayEdit;
  const shownSelected = editable && selected;
  const resizable = shownSelected && movable && !padded;
  const ratio = useFrameRatio(annotation);
  useNoScrollWhilePressed(rnd, movable);

  const box = gesture ?? frame;
  // A padded item's viewer keeps the item's own size in the middle of its larger frame.
  const viewerWidth = padded ? Math.max(rect.width * s, 1) : box.width;
  const viewerHeight = padded ? Math.max(rect.height * s, 1) : box.height;

  const select = React.useCallback(() => {
    if (editable && !selected && mayEdit) onSelect(annotation.id);
  }, [editable, selected, mayEdit, onSelect, annotation.id]);

  // A text box's height follows its text at the width being dragged.
  React.useLayoutEffect(() => {
    if (!isTextBox || !gesture?.resizing || !text.current) return;
    const height = Math.max(min.minHeight * s, text.current.offsetHeight * s);
    if (Math.abs(height - gesture.height) <= 0.5) return;
    setGesture({ ...gesture, height });
    rnd.current?.updateSize({ width: gesture.width, height });
  }, [isTextBox, gesture, min.minHeight, s]);

  const onDrag: RndProps['onDrag'] = (_event, data) => {
    setGesture({ x: data.x, y: data.y, width: box.width, height: box.height, dragging: true, resizing: false });
  };
  const onDragStop: RndProps['onDragStop'] = (_event, data) => {
    const moved = gesture?.dragging ?? false;
    setGesture(undefined);
    if (!editable || !moved) return;
    const next = draggedRect(rect, { x: data.x, y: data.y }, padX, padY, s);
    if (next) onChange({ ...annotation, data: { ...annotation.data, rect: next } } as EnhancedAnnotation);
  };
  const onResize: RndProps['onResize'] = (_event, _direction, element, _delta, position) => {
    setGesture((was) => ({
      x: position.x,
      y: position.y,
      width: element.offsetWidth,
      height: isTextBox ? (was?.height ?? box.height) : element.offsetHeight,
      dragging: false,
      resizing: true,
    }));
  };
  const onResizeStop: RndProps['onResizeStop'] = (_event, _direction, element, _delta, position) => {
    const size = { width: gesture?.width ?? element.offsetWidth, height: isTextBox ? gesture?.height : element.offsetHeight };
    setGesture(undefined);
    if (!editable) return;
    const next = resizedRect(rect, position, size, s);
    if (next) onChange({ ...annotation, data: { ...annotation.data, rect: next } } as EnhancedAnnotation);
  };

  const outlined = shownSelected && (isTextBox || padded);
  const viewer = (
    <div className="lmf-flex lmf-h-full lmf-w-full lmf-items-center lmf-justify-center">
      <AnnotationViewer
        annotation={annotation}
        width={viewerWidth}
        height={viewerHeight}
        s={s}
        editable={editable}
        onPress={padded ? undefined : select}
        textRef={text}
      />
    </div>
  );
  // What no one may move here needs no drag and resize machinery: a page of many items redraws at a
  // new zoom without it.
  if (!movable) {
    return (
      <div
        className="lmf-absolute lmf-left-0 lmf-top-0"
        style={{
          transform: `translate(${box.x}px, ${box.y}px)`,
          width: box.width,
          height: box.height,
          zIndex: stackLevel(editable, annotation.data.belowContent),
          pointerEvents: 'none',
          userSelect: editable ? undefined : 'none',
        }}
        data-annotation-id={annotation.id}
      >
        {viewer}
      </div>
    );
  }
  return (
    <Rnd
      ref={rnd}
      bounds="parent"
      position={{ x: box.x, y: box.y }}
      size={{ width: box.width, height: box.height }}
      minWidth={min.minWidth * s}
      minHeight={min.minHeight * s}
      lockAspectRatio={ratio}
      disableDragging={!movable}
      enableResizing={resizable ? (isTextBox ? TEXT_BOX_RESIZING : BOX_RESIZING) : false}
      resizeHandleStyles={resizable ? (isTextBox ? TEXT_BOX_HANDLE_STYLES : BOX_HANDLE_STYLES) : undefined}
      resizeHandleComponent={resizable && isTextBox ? TEXT_BOX_HANDLES : undefined}
      onMouseDown={padded ? select : undefined}
      onTouchStart={padded ? select : undefined}
      onDrag={onDrag}
      onDragStop={onDragStop}
      onResize={onResize}
      onResizeStop={onResizeStop}
      style={{
        zIndex: stackLevel(editable, annotation.data.belowContent),
        pointerEvents: movable ? 'auto' : 'none',
        outline: outlined ? OUTLINE : undefined,
        userSelect: editable ? undefined : 'none',
      }}
      data-annotation-id={annotation.id}
      data-selected={shownSelected ? 'true' : undefined}
    >
      {viewer}
    </Rnd>
  );
});
