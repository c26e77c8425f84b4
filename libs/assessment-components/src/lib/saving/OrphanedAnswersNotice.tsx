// The answers of an attempt that match no current question, shown folded away for reference.
import { Collapsible, CollapsibleContent, CollapsibleTrigger } from '@lumenleaf/design-system';
import { ChevronDown } from 'lucide-react';
import type { ReactNode } from 'react';
import { HtmlContent } from '../html';
import type { Answer } from '../model';
import { orphanedNoticeText, typeInWords } from './orphanedAnswers';

const isRecord = (value: unknown): value is Record<string, unknown> => value !== null && typeof value === 'object' && !Array.isArray(value);

function OrphanedValue({ value }: { value: unknown }): ReactNode {
  if (value === null || value === undefined) return <em>No answer provided</em>;
  if (typeof value === 'boolean') return value ? 'Checked' : 'Unchecked';
  if (typeof value === 'number') return String(value);
  if (typeof value === 'string') return value.trim() === '' ? <em>Empty answer</em> : <HtmlContent html={value} />;
  if (Array.isArray(value)) {
    if (value.length === 0) return <em>Empty answer</em>;
    if (value.every((item) => typeof item === 'string')) {
      return (
        <ul className="lmf-list-disc lmf-pl-5">
          {value.map((item, index) => (
            <li key={index}>{item}</li>
          ))}
        </ul>
      );
    }
    if (value.every((item) => isRecord(item) && 'id' in item && 'value' in item && !('text' in item))) {
      return (
        <div>
          {(value as Array<{ id: unknown; value: unknown }>).map((blank, index) => {
            const text = typeof blank.value === 'string' ? blank.value : '';
            return (
              <div key={index}>
                Blank {Number(blank.id) + 1}: {text.includes('<') ? <HtmlContent html={text} inline /> : text || 'empty'}
              </div>
            );
          })}
        </div>
      );
    }
    if (value.every((item) => isRecord(item) && 'id' in item && 'text' in item)) {
      return (
        <ol className="lmf-list-decimal lmf-pl-5">
          {(value as Array<{ text: unknown }>).map((item, index) => (
            <li key={index}>{String(item.text)}</li>
          ))}
        </ol>
      );
    }
  }
  if (isRecord(value) && 'from' in value) return `${String(value.from ?? '?')} — ${String(value.to ?? '?')}`;
  return <pre className="lmf-whitespace-pre-wrap lmf-text-xs">{JSON.stringify(value, null, 2)}</pre>;
}

/** `answers`: the attempt's orphaned answers (`orphanedAnswers`); nothing is shown without any. */
export function OrphanedAnswersNotice({ answers }: { answers: readonly Answer[] }) {
  if (answers.length === 0) return null;
  return (
    <Collapsible className="lmf-rounded-md lmf-border lmf-border-amber-300 lmf-bg-amber-50 lmf-p-3" data-testid="orphaned-answers">
      <CollapsibleTrigger className="lmf-flex lmf-w-full lmf-items-center lmf-justify-between lmf-font-semibold">
        Orphaned Answers Found
        <ChevronDown className="lmf-h-4 lmf-w-4" />
      </CollapsibleTrigger>
      <CollapsibleContent className="lmf-mt-2 lmf-flex lmf-flex-col lmf-gap-3">
        <p className="lmf-text-sm">{orphanedNoticeText(answers.length)}</p>
        {answers.map((answer, index) => (
          <div key={`${answer.contentId}-${index}`} className="lmf-rounded lmf-border lmf-bg-white lmf-p-2">
            <div className="lmf-text-sm lmf-font-semibold">
              Answer {index + 1} <span className="lmf-font-normal lmf-text-muted-foreground">{typeInWords(answer.type)}</span>
            </div>
            <OrphanedValue value={answer.answer} />
          </div>
        ))}
      </CollapsibleContent>
    </Collapsible>
  );
}
