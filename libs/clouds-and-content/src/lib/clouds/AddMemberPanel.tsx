// Add Member's panel: a search over the known users, and a button for each one who could join; choosing
// one adds them and the panel stays open for the next. The search is built when the panel first opens,
// and only the results near the list's visible part are drawn.
import { Input } from '@lumenleaf/design-system';
import type { User } from '@lumenleaf/state';
import { memo, useMemo, useState } from 'react';
import { useDebounce } from 'use-debounce';
import { buildMemberSearch, MEMBER_SEARCH_DEBOUNCE_MS } from './memberSearch';
import { VirtualRows } from './VirtualRows';

const ROW_PX = 44;

export interface AddMemberPanelProps {
  /** The known users. */
  users: readonly User[];
  selfId: string;
  members: readonly string[];
  onAdd(id: string): void;
}

const Candidate = memo(function Candidate({ user, onAdd }: { user: User; onAdd(id: string): void }) {
  return (
    <button type="button" className="lmf-h-full lmf-w-full lmf-rounded lmf-px-2 lmf-text-left hover:lmf-bg-light" data-user-id={user.id} onClick={() => onAdd(user.id)}>
      <span className="lmf-block lmf-font-medium">
        {user.firstName} {user.lastName}
      </span>
      <span className="lmf-block lmf-text-xs lmf-text-muted-foreground">{user.email}</span>
    </button>
  );
});

export function AddMemberPanel({ users, selfId, members, onAdd }: AddMemberPanelProps) {
  const search = useMemo(() => buildMemberSearch(users, selfId), [users, selfId]);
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
        <VirtualRows
          items={candidates}
          keyOf={(user) => user.id}
          rowPx={ROW_PX}
          label="People to add"
          className="lmf-max-h-48"
          renderRow={(user) => <Candidate user={user} onAdd={onAdd} />}
        />
      )}
    </div>
  );
}
