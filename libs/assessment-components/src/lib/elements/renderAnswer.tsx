// The view of a stored answer value, for reviews, previews and the grader: a renderer a type registered,
// else the type's standard form, else the value as rich text or as JSON.
import type { ReactNode } from 'react';
import { HtmlContent } from '../html';
import type { AnswerAnnotation, AnyFormElementInstance, UploadDoc } from '../model';
import type { AnswerRenderer } from './formElement';
import { presignedUrlFor } from './presignedUrl';

export const answerRenderers = new Map<string, AnswerRenderer>();

/** One renderer per type; a later one replaces an earlier. */
export function registerAnswerRenderer(type: string, renderer: AnswerRenderer): void {
  answerRenderers.set(type, renderer);
}

const hasValue = (value: unknown) => value !== undefined && value !== null && value !== '';

function localDate(value: unknown): string | undefined {
  if (!hasValue(value) || (typeof value !== 'string' && typeof value !== 'number')) return undefined;
  const date = new Date(value);
  return Number.isNaN(date.getTime()) ? undefined : date.toLocaleDateString();
}

function numberSetting(element: AnyFormElementInstance, name: string, fallback: number): number {
  const value = element.extraAttributes?.[name];
  return typeof value === 'number' ? value : fallback;
}

function Slider({ value, element }: { value: unknown; element: AnyFormElementInstance }) {
  if (!hasValue(value)) return <>No answer provided</>;
  const min = numberSetting(element, 'minValue', 0);
  const max = numberSetting(element, 'maxValue', 100);
  return (
    <span className="lmf-flex lmf-items-center lmf-gap-3">
      <input type="range" className="lmf-w-48" min={min} max={max} step={numberSetting(element, 'step', 1)} value={Number(value)} readOnly disabled aria-label="Answer" />
      <span>{String(value)}</span>
    </span>
  );
}

function uploadIdsOf(value: unknown): string[] {
  const ids = Array.isArray(value) ? value : value && typeof value === 'object' ? (value as { uploadIds?: unknown }).uploadIds : undefined;
  return Array.isArray(ids) ? ids.filter((id): id is string => typeof id === 'string') : [];
}

// The uploaded files as links until their cards are drawn here.
function UploadedFiles({ value, uploadDocs }: { value: unknown; uploadDocs?: UploadDoc[] | null }) {
  const ids = uploadIdsOf(value);
  if (!ids.length) return <>No files uploaded</>;
  return (
    <ul className="lmf-flex lmf-flex-col lmf-gap-1">
      {ids.map((id) => {
        const doc = uploadDocs?.find((candidate) => candidate.id === id);
        const address = doc && presignedUrlFor(id, uploadDocs);
        return (
          <li key={id}>
            {!doc ? (
              'File not found'
            ) : address ? (
              <a href={address} target="_blank" rel="noopener noreferrer" className="lmf-text-primary lmf-underline">
                {doc.origFileName || id}
              </a>
            ) : (
              doc.origFileName || id
            )}
          </li>
        );
      })}
    </ul>
  );
}

function asText(value: unknown): ReactNode {
  if (typeof value === 'string') return <HtmlContent html={value} />;
  if (value === undefined) return null;
  return <pre className="lmf-whitespace-pre-wrap lmf-text-sm">{JSON.stringify(value, null, 2)}</pre>;
}

export function renderAnswer(
  element: AnyFormElementInstance,
  value: unknown,
  uploadDocs?: UploadDoc[] | null,
  // Highlighted answers get their own view with the answer annotations; until then they show plainly.
  _annotations?: AnswerAnnotation[] | null,
): ReactNode {
  const registered = answerRenderers.get(element.type);
  if (registered) return registered(value, element, uploadDocs);
  switch (element.type) {
    case 'CheckboxField':
      return value === true ? 'Checked' : 'Unchecked';
    case 'SliderField':
      return <Slider value={value} element={element} />;
    case 'NumberField':
      return <span className="lmf-font-mono">{hasValue(value) ? String(value) : ''}</span>;
    case 'DateField':
      return localDate(value) ?? 'No date';
    case 'DateRangeField': {
      const range = (value && typeof value === 'object' ? value : {}) as { from?: unknown; to?: unknown };
      const from = localDate(range.from);
      if (!from) return 'No date range';
      const to = localDate(range.to);
      return to ? `${from} - ${to}` : from;
    }
    case 'TextField':
    case 'RichTextField':
    case 'TextAreaField':
      return asText(typeof value === 'string' ? value : hasValue(value) ? String(value) : '');
    case 'FileUpload':
      return <UploadedFiles value={value} uploadDocs={uploadDocs} />;
    default:
      return asText(value);
  }
}
