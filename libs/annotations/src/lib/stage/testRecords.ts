// Small records of each drawn type for the stage's tests and the developer page.
import type { AnnotationRect, EnhancedAnnotation } from '../records/records';

const common = {
  created: '2026-01-01T00:00:00.000Z',
  updated: '2026-01-01T00:00:00.000Z',
  deleted: false,
  author: 'u-teacher',
  book: 'b-1',
  bookType: 'PDF' as const,
  color: '#000000',
  location: { pageNumber: 1 },
  version: '3',
  selectedText: '',
  tags: [],
  visibleToUsers: [],
  visibleInClouds: [],
};

type Kind = EnhancedAnnotation['type'];

export function record<T extends Kind>(type: T, id: string, rect: AnnotationRect, data: Record<string, unknown> = {}, author = common.author): Extract<EnhancedAnnotation, { type: T }> {
  const defaults: Record<Kind, Record<string, unknown>> = {
    Rectangle: { fill: '#facc1559', stroke: '#00000000', strokeWidth: 0, belowContent: true },
    Circle: { fill: '#4ade8059', stroke: '#16a34a', strokeWidth: 2, belowContent: true },
    OverlayText: { fill: '#000000', text: 'Text box', lineHeight: 1, overflowWrap: 'normal', wordBreak: 'normal', textAlign: 'left', fontFamily: 'Arial', fontSize: 16, fontWeight: 400, belowContent: true },
    Path: { stroke: '#1d4ed8', strokeWidth: 4, paths: [{ points: [{ x: 2, y: 2 }] }], belowContent: true },
    HTML: { html: '<p>A note</p>', variant: 'Embedded' },
    Image: { url: '' },
    Media: { url: '', variant: 'Embedded' },
  };
  return { ...common, id, author, type, data: { rect, description: '', scaleWithPage: true, ...defaults[type], ...data } } as unknown as Extract<EnhancedAnnotation, { type: T }>;
}
