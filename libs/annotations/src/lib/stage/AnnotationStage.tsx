// One PDF page's enhanced items over the rendered page. The stage holds no annotation state: its owner
// gives it the records and hears of every finished move or resize as a changed record.
import * as React from 'react';
import type { EnhancedAnnotation } from '../records/records';
import { AnnotationFrame } from './AnnotationFrame';
import { ItemErrorBoundary } from './containers';
import { isDrawable } from './drawable';

export interface AnnotationStageProps {
  /** The page's records; those the stage draws are shown in this order, later ones on top. */
  annotations: readonly unknown[];
  /** The rendered page in CSS pixels. */
  width: number;
  height: number;
  /** CSS pixels per annotation unit: zoom × 96/72. */
  s: number;
  editable: boolean;
  selectedAnnotationId?: string | null;
  onSelectedAnnotationChange(id: string): void;
  onAnnotationChange(record: EnhancedAnnotation): void;
  canEditAnnotation(record: EnhancedAnnotation): boolean;
  className?: string;
}

export function AnnotationStage({
  annotations,
  width,
  height,
  s,
  editable,
  selectedAnnotationId,
  onSelectedAnnotationChange,
  onAnnotationChange,
  canEditAnnotation,
  className,
}: AnnotationStageProps) {
  const drawn = React.useMemo(() => annotations.filter(isDrawable), [annotations]);
  return (
    <div
      className={`lmf-pointer-events-none lmf-absolute lmf-left-0 lmf-top-0 ${editable ? '' : 'lmf-select-none'} ${className ?? ''}`}
      style={{ width, height }}
      data-testid="annotation-stage"
    >
      {drawn.map((annotation) => (
        <ItemErrorBoundary key={annotation.id} id={annotation.id}>
          <AnnotationFrame
            annotation={annotation}
            s={s}
            editable={editable}
            selected={selectedAnnotationId === annotation.id}
            mayEdit={canEditAnnotation(annotation)}
            onSelect={onSelectedAnnotationChange}
            onChange={onAnnotationChange}
          />
        </ItemErrorBoundary>
      ))}
    </div>
  );
}
