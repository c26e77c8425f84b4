// Which records the stage draws: the overlay types, each with the geometry its viewer needs. Records
// from other clients are never checked on the way in, so a malformed one is skipped here.
import { OverlayAnnotationTypes, type EnhancedAnnotation } from '../records/records';

const finite = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value);

export function isDrawable(record: unknown): record is EnhancedAnnotation {
  if (!record || typeof record !== 'object') return false;
  const { type, data, id } = record as { type?: unknown; data?: { rect?: Record<string, unknown>; paths?: unknown } | null; id?: unknown };
  if (typeof id !== 'string' || typeof type !== 'string' || !OverlayAnnotationTypes.includes(type as never)) return false;
  const rect = data?.rect;
  if (!rect || !finite(rect.x) || !finite(rect.y) || !finite(rect.width) || !finite(rect.height)) return false;
  return type !== 'Path' || Array.isArray(data.paths);
}
