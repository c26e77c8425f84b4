// The cloud form's members who are known users, the signed-in user first: each with the Admin box and a
// remove button, the signed-in user's own row faded and fixed. Members nobody knows stay in the values
// unlisted. Only the rows near the box's visible part are drawn.
import { Button, Checkbox, cn } from '@lumenleaf/design-system';
import type { User } from '@lumenleaf/state';
import { X } from 'lucide-react';
import { memo, useMemo } from 'react';
import { VirtualRows } from './VirtualRows';

const ROW_PX = 36;
const nameOf = (user: User) => `${user.firstName ?? ''} ${user.lastName ?? ''}`.trim();

export interface MemberListProps {
  members: readonly string[];
  admins: readonly string[];
  usersById: ReadonlyMap<string, User>;
  selfId: string;
  onAdminChange(id: string, admin: boolean): void;
  onRemove(id: string): void;
}

interface RowProps {
  user: User;
  self: boolean;
  admin: boolean;
  onAdminChange(id: string, admin: boolean): void;
  onRemove(id: string): void;
}

const MemberRow = memo(function MemberRow({ user, self, admin, onAdminChange, onRemove }: RowProps) {
  const name = nameOf(user);
  return (
    <div className={cn('lmf-flex lmf-h-full lmf-items-center lmf-gap-3 lmf-px-2', self && 'lmf-opacity-40')} data-user-id={user.id}>
      <span className="lmf-min-w-0 lmf-flex-1 lmf-truncate">
        {name}
        {self && ' (you)'}
      </span>
      <label className="lmf-flex lmf-items-center lmf-gap-1 lmf-text-sm">
        <Checkbox checked={admin} disabled={self} onCheckedChange={(checked) => onAdminChange(user.id, checked === true)} />
        Admin
      </label>
      <Button type="button" variant="ghost" size="icon" className="lmf-h-7 lmf-w-7" aria-label={`Remove ${name}`} disabled={self} onClick={() => onRemove(user.id)}>
        <X aria-hidden className="lmf-h-4 lmf-w-4" />
      </Button>
    </div>
  );
});

export function MemberList({ members, admins, usersById, selfId, onAdminChange, onRemove }: MemberListProps) {
  const adminIds = useMemo(() => new Set(admins), [admins]);
  const listed = useMemo(() => {
    const known = members.filter((id) => usersById.has(id));
    return known.includes(selfId) ? [selfId, ...known.filter((id) => id !== selfId)] : known;
  }, [members, usersById, selfId]);
  return (
    <VirtualRows
      items={listed}
      keyOf={(id) => id}
      rowPx={ROW_PX}
      label="Members"
      labelOf={(id) => nameOf(usersById.get(id)!)}
      className="lmf-h-48 lmf-rounded-md lmf-border"
      renderRow={(id) => <MemberRow user={usersById.get(id)!} self={id === selfId} admin={adminIds.has(id)} onAdminChange={onAdminChange} onRemove={onRemove} />}
    />
  );
}
