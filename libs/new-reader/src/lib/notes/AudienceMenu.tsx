// Who can see a note or items: a menu of the offered audiences, never a button that steps through them,
// so an extra tap cannot share something with the whole cloud.
import * as React from 'react';
import { ChevronDown, GraduationCap, Lock, Users, type LucideIcon } from 'lucide-react';
import { cn, DropdownMenu, DropdownMenuContent, DropdownMenuLabel, DropdownMenuRadioGroup, DropdownMenuRadioItem, DropdownMenuTrigger } from '@lumenleaf/design-system';
import { AUDIENCES, type Audience, type AudienceRow } from './audienceRules';

const ICONS: Record<Audience, LucideIcon> = {
  private: Lock,
  teachers: GraduationCap,
  class: Users,
};

/** The audience button's look, shared with the drawing tools' item bar. */
export const audienceButton =
  'lmf-inline-flex lmf-h-7 lmf-items-center lmf-gap-1 lmf-rounded-md lmf-px-2 lmf-text-xs lmf-font-bold lmf-text-[#1e293b] focus-visible:lmf-outline-none focus-visible:lmf-ring-2 focus-visible:lmf-ring-[hsl(var(--primary,209_100%_33%))] [@media(pointer:coarse)]:lmf-h-10';

export const AUDIENCE_MENU_ATTRIBUTE = 'data-audience-menu';

export interface AudienceMenuProps {
  value: Audience | 'mixed';
  options: readonly AudienceRow[];
  onChange(audience: Audience): void;
  /** What is being shared, in words: "this note", "these 3 items". */
  subject: string;
  className?: string;
}

export function AudienceMenu({ value, options, onChange, subject, className }: AudienceMenuProps) {
  const current = value === 'mixed' ? undefined : AUDIENCES.find((row) => row.value === value);
  const Icon = current ? ICONS[current.value] : undefined;
  const shared = value === 'teachers' || value === 'class';
  return (
    <DropdownMenu modal={false}>
      <DropdownMenuTrigger
        className={cn(audienceButton, shared ? 'lmf-bg-[#eff6ff]' : 'lmf-bg-[#f1f5f9]', className)}
        aria-label={`Who can see ${subject}: ${current?.label ?? 'not all the same'}`}
        title={current?.who ?? 'They aren’t all shared the same way.'}
      >
        {Icon && <Icon className="lmf-h-3.5 lmf-w-3.5" aria-hidden />}
        <span>{current?.label ?? 'Mixed'}</span>
        <ChevronDown className="lmf-h-3 lmf-w-3" aria-hidden />
      </DropdownMenuTrigger>
      <DropdownMenuContent
        align="end"
        className="lmf-w-60 lmf-z-[1100]"
        {...{ [AUDIENCE_MENU_ATTRIBUTE]: '' }}
        // Presses in the menu must not reach the page, where they would deselect.
        onPointerDown={(event) => event.stopPropagation()}
        onPointerUp={(event) => event.stopPropagation()}
        onClick={(event) => event.stopPropagation()}
      >
        <DropdownMenuLabel>Who can see {subject}</DropdownMenuLabel>
        <DropdownMenuRadioGroup value={current?.value ?? ''} onValueChange={(next) => onChange(next as Audience)}>
          {options.map((row) => {
            const RowIcon = ICONS[row.value];
            return (
              <DropdownMenuRadioItem key={row.value} value={row.value} className="lmf-items-start lmf-gap-2">
                <RowIcon className="lmf-mt-0.5 lmf-h-4 lmf-w-4 lmf-shrink-0" aria-hidden />
                <span className="lmf-flex lmf-flex-col">
                  <span className="lmf-text-[13px] lmf-font-bold">{row.label}</span>
                  <span className="lmf-text-xs lmf-text-slate-500">{row.who}</span>
                </span>
              </DropdownMenuRadioItem>
            );
          })}
        </DropdownMenuRadioGroup>
      </DropdownMenuContent>
    </DropdownMenu>
  );
}
