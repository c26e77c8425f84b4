// The cloud picker of the upload wizard and the content settings: a search over the offered clouds'
// names and, in two columns, a check box per cloud.
import { Checkbox, Input, Label } from '@lumenleaf/design-system';
import type { Cloud } from '@lumenleaf/state';
import { useId, useMemo, useState } from 'react';
import { useDebounce } from 'use-debounce';
import { buildCloudChoiceSearch, CLOUD_SEARCH_DEBOUNCE_MS } from './cloudChoices';

export interface CloudPickerProps {
  clouds: readonly Cloud[];
  value: readonly string[];
  onChange(ids: string[]): void;
}

export function CloudPicker({ clouds, value, onChange }: CloudPickerProps) {
  const id = useId();
  const [text, setText] = useState('');
  const [query] = useDebounce(text, CLOUD_SEARCH_DEBOUNCE_MS);
  const search = useMemo(() => buildCloudChoiceSearch(clouds), [clouds]);
  const shown = useMemo(() => search.search(query), [search, query]);
  const ticked = new Set(value);
  return (
    <div className="lmf-grid lmf-gap-3">
      <Input aria-label="Search clouds" placeholder="Search clouds" value={text} onChange={(event) => setText(event.target.value)} />
      <ul className="lmf-grid lmf-max-h-64 lmf-grid-cols-2 lmf-gap-2 lmf-overflow-y-auto" aria-label="Clouds">
        {shown.map((cloud) => (
          <li key={cloud.id} className="lmf-flex lmf-items-center lmf-gap-2">
            <Checkbox
              id={`${id}-${cloud.id}`}
              checked={ticked.has(cloud.id)}
              onCheckedChange={(checked) => onChange(checked === true ? [...value.filter((other) => other !== cloud.id), cloud.id] : value.filter((other) => other !== cloud.id))}
            />
            <Label htmlFor={`${id}-${cloud.id}`} className="lmf-truncate">
              {cloud.name}
            </Label>
          </li>
        ))}
      </ul>
    </div>
  );
}
