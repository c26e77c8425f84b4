import * as React from 'react';
import {
  cn,
  Select as DesignSystemSelect,
  SelectContent,
  SelectItem,
  SelectTrigger,
  SelectValue,
} from '@lumenleaf/design-system';

export interface SelectOption {
  label: React.ReactNode;
  value: string | number;
}

export interface SelectProps<O extends SelectOption = SelectOption> {
  options: O[];
  onSelect?: (option: O) => void;
  value?: string | number | null;
  defaultValue?: string | number | null;
  placeholder?: string;
  disabled?: boolean;
  /** The list is exactly as wide as the field. */
  matchWidth?: boolean;
  className?: string;
  id?: string;
  'aria-label'?: string;
}

/** The choice an old call site starts with: its value, else its default, else the first option, as text. */
export function initialChoice(
  options: readonly SelectOption[],
  value?: string | number | null,
  defaultValue?: string | number | null,
): string {
  const chosen = value ?? defaultValue ?? options[0]?.value;
  return chosen === undefined ? '' : String(chosen);
}

export function Select<O extends SelectOption>({
  options,
  onSelect,
  value,
  defaultValue,
  placeholder,
  disabled,
  matchWidth,
  className,
  id,
  'aria-label': ariaLabel,
}: SelectProps<O>) {
  // The shown choice is taken once; later choices are the user's.
  const [initial] = React.useState(() => initialChoice(options, value, defaultValue));
  return (
    <DesignSystemSelect
      defaultValue={initial || undefined}
      disabled={disabled}
      onValueChange={(chosen) => {
        const option = options.find((candidate) => String(candidate.value) === chosen);
        if (option) onSelect?.(option);
      }}
    >
      <SelectTrigger id={id} aria-label={ariaLabel} className={className}>
        <SelectValue placeholder={placeholder} />
      </SelectTrigger>
      <SelectContent className={cn(matchWidth && 'lmf-w-[var(--radix-select-trigger-width)]')}>
        {options.map((option) => (
          <SelectItem key={String(option.value)} value={String(option.value)}>
            {option.label}
          </SelectItem>
        ))}
      </SelectContent>
    </DesignSystemSelect>
  );
}
