// The Mine / Shared-with-me choice: either, both or neither can be on. The notes screens place it.
import { Check } from 'lucide-react';
import { cn } from '@lumenleaf/design-system';
import type { Who } from './annotationFilter';
import { segmentItem, segmentTray, statusMessage } from './notesStyles';

export interface WhoFilterProps {
  who: Who;
  onChange(next: Who): void;
  counts: { mine: number; shared: number };
  scope: 'everywhere' | 'list';
  applyToPages?: { on: boolean; onChange(on: boolean): void };
}

export function WhoFilter({ who, onChange, counts, scope, applyToPages }: WhoFilterProps) {
  const options = [
    { key: 'mine' as const, label: 'Mine', count: counts.mine },
    { key: 'shared' as const, label: 'Shared with me', count: counts.shared },
  ];
  return (
    <div className="lmf-flex lmf-flex-col lmf-gap-2">
      <div
        role="group"
        aria-label={scope === 'everywhere' ? 'Whose annotations to show, on the pages and in the notebook' : 'Whose notes to list here'}
        className={segmentTray}
      >
        {options.map((option) => (
          <button
            key={option.key}
            type="button"
            aria-pressed={who[option.key]}
            aria-label={`${option.label} (${option.count})`}
            data-on={who[option.key]}
            className={segmentItem}
            onClick={() => onChange({ ...who, [option.key]: !who[option.key] })}
          >
            {who[option.key] && <Check className="lmf-h-3.5 lmf-w-3.5" aria-hidden />}
            <span>{option.label}</span>
            <span className="lmf-text-[11px] lmf-font-semibold lmf-opacity-70">{option.count}</span>
          </button>
        ))}
      </div>
      {applyToPages && (
        <div className="lmf-flex lmf-items-center lmf-justify-between lmf-gap-2">
          <div>
            <div className="lmf-text-sm lmf-font-bold">Apply to pages</div>
            <div className="lmf-text-xs lmf-text-slate-500">{applyToPages.on ? 'The pages show only what is listed here.' : 'The pages show everyone’s annotations.'}</div>
          </div>
          <button
            type="button"
            role="switch"
            aria-checked={applyToPages.on}
            aria-label="Apply this filter to the pages"
            onClick={() => applyToPages.onChange(!applyToPages.on)}
            className={cn('lmf-h-6 lmf-w-10 lmf-rounded-full lmf-p-0.5 lmf-transition-colors', applyToPages.on ? 'lmf-bg-[hsl(var(--primary,209_100%_33%))]' : 'lmf-bg-slate-300')}
          >
            <span className={cn('lmf-block lmf-h-5 lmf-w-5 lmf-rounded-full lmf-bg-white lmf-transition-transform', applyToPages.on && 'lmf-translate-x-4')} />
          </button>
        </div>
      )}
      {!who.mine && !who.shared && (
        <p role="status" className={cn(statusMessage, 'lmf-text-sm')}>
          {scope === 'everywhere' ? 'Annotations are hidden. Turn on Mine or Shared with me to see them.' : 'Turn on Mine or Shared with me to list them.'}
        </p>
      )}
    </div>
  );
}
