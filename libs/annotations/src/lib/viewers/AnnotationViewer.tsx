// An item drawn by its type in a box of the given pixel size. Presses on it go to the owner (the frame
// selects and drags with them); while the stage is edited, notes and clips are covered so their links
// and players do not take the press.
import * as React from 'react';
import type { EnhancedAnnotation } from '../records/records';
import { MediaAnnotationViewer } from '../media/MediaAnnotationViewer';
import { InteractionPreventer } from '../stage/containers';
import { ImageViewer } from './ImageViewer';
import { NoteViewer } from './NoteViewer';
import { PathViewer } from './PathViewer';
import { CircleViewer, RectangleViewer } from './shapes';
import { TextBoxViewer } from './TextBoxViewer';

export interface AnnotationViewerProps {
  annotation: EnhancedAnnotation;
  width: number;
  height: number;
  s: number;
  editable: boolean;
  onPress?(): void;
  /** A text box's content element, measured while it is resized. */
  textRef?: React.Ref<HTMLDivElement>;
}

function content(annotation: EnhancedAnnotation, width: number, height: number, s: number, textRef?: React.Ref<HTMLDivElement>): React.ReactNode {
  switch (annotation.type) {
    case 'Rectangle':
      return <RectangleViewer data={annotation.data} width={width} height={height} s={s} />;
    case 'Circle':
      return <CircleViewer data={annotation.data} width={width} height={height} s={s} />;
    case 'OverlayText':
      return <TextBoxViewer data={annotation.data} width={width} height={height} s={s} contentRef={textRef} />;
    case 'Path':
      return <PathViewer data={annotation.data} width={width} height={height} s={s} />;
    case 'Image':
      return <ImageViewer data={annotation.data} width={width} height={height} />;
    case 'HTML':
      return <NoteViewer data={annotation.data} width={width} height={height} s={s} />;
    case 'Media':
      return <MediaAnnotationViewer data={annotation.data} width={width} height={height} />;
    default:
      return null;
  }
}

export function AnnotationViewer({ annotation, width, height, s, editable, onPress, textRef }: AnnotationViewerProps) {
  // A note behind its button still opens while the stage is edited.
  const covered = editable && (annotation.type === 'Media' || (annotation.type === 'HTML' && annotation.data.variant !== 'Icon'));
  return (
    <div
      className="lmf-relative"
      style={{ width, height }}
      data-annotation-type={annotation.type}
      onMouseDown={onPress}
      onTouchStart={onPress}
    >
      {content(annotation, width, height, s, textRef)}
      <InteractionPreventer enabled={covered} />
    </div>
  );
}
