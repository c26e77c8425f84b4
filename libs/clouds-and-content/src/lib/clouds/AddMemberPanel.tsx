// Add Member's panel: a search over the known users, and a button for each one who could join; choosing
// one adds them and the panel stays open for the next.
import { Input } from '@lumenleaf/design-system';
import type { User } from '@lumenleaf/state';
import { memo, useMemo, useState } from 'react';
import { useDebounce } from 'use-debounce';
import { MEMBER_SEARCH_DEBOUNCE_MS, type MemberSearch } from './memberSearch';

export interface AddMemberPanelProps {
  search: MemberSearch;
  members: readonly string[];
  onAdd(id: string): void;
}

const Candidate = memo(function Candidate({ user, onAdd }: { user: User; onAdd(id: string): void }) {
  return (
    <li>
      <button type="button" className="lmf-w-full lmf-rounded lmf-px-2 lmf-py-1 lmf-text-left hover:lmf-bg-light" data-user-id={user.id} onClick={() => onAdd(user.id)}>
        <span className="lmf-block lmf-font-medium">
          {user.firstName} {user.lastName}
        </span>
        <span className="lmf-block lmf-text-xs lmf-text-muted-foreground">{user.email}</span>
      </button>
    </li>
  );
});

export function AddMemberPanel({ search, members, onAdd }: AddMemberPanelProps) {
  const [text, setText] = useState('');
  const [query] = useDebounce(text, MEMBER_SEARCH_DEBOUNCE_MS);
  const memberIds = useMemo(() => new Set(members), [members]);
  const candidates = useMemo(() => search.candidates(query, memberIds), [search, query, memberIds]);
  const nobody = search.others.length === 0;
  return (
    <div role="region" aria-label="Add Member" className="lmf-flex lmf-flex-col lmf-gap-2 lmf-rounded-md lmf-border lmf-p-2">
      <Input type="search" placeholder="Search" aria-label="Search people" value={text} disabled={nobody} onChange={(event) => setText(event.target.value)} />
      {nobody ? (
        <p className="lmf-text-sm lmf-text-muted-foreground">No other users are known</p>
      ) : (
        <ul aria-label="People to add" className="lmf-m-0 lmf-max-h-48 lmf-list-none lmf-overflow-y-auto lmf-pl-0">
          {candidates.map((user) => (
            <Candidate key={user.id} user={user} onAdd={onAdd} />
          ))}
        </ul>
      )}
    </div>
  );
}
