// The search bar's status after the field.
import { FindState, type FindController } from './findTypes';

export type MatchStatus = { kind: 'none' } | { kind: 'pending' } | { kind: 'text'; text: string };

export const NO_MATCHES = 'No matches';

export function matchStatus(query: string, controller: Pick<FindController, 'findState' | 'totalMatchCount' | 'currentMatchCount'> | undefined): MatchStatus {
  if (!query.trim()) return { kind: 'none' };
  const state = controller?.findState;
  const total = controller?.totalMatchCount;
  if (state === FindState.PENDING) return { kind: 'pending' };
  if (state === FindState.NOT_FOUND || total === 0) return { kind: 'text', text: NO_MATCHES };
  if (total === undefined) return { kind: 'none' };
  const current = controller?.currentMatchCount ?? 0;
  return { kind: 'text', text: current > 0 ? `${current} of ${total}` : `${total} found` };
}
