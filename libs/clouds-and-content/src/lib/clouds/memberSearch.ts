// Who Add Member offers: the known users other than the signed-in user who are not members yet; all of
// them while the search is empty, else those the search matches, best first. One text per user holds
// the name, the school, the e-mail address and the id.
import { FuzzySearcher } from '@lumenleaf/common';
import type { User } from '@lumenleaf/state';

export const MEMBER_SEARCH_DEBOUNCE_MS = 100;

export function memberSearchText(user: User): string {
  return [user.firstName, user.lastName, user.institution, user.email, user.id].filter(Boolean).join(' ');
}

export interface MemberSearch {
  /** The known users besides the signed-in user. */
  others: readonly User[];
  candidates(query: string, members: ReadonlySet<string>): User[];
}

/** Built once per list of known users. */
export function buildMemberSearch(users: readonly User[], selfId: string): MemberSearch {
  const others = users.filter((user) => user.id !== selfId);
  const searcher = new FuzzySearcher(others, { keySelector: memberSearchText });
  return {
    others,
    candidates(query, members) {
      const found = query.trim() ? searcher.search(query) : others;
      return found.filter((user) => !members.has(user.id));
    },
  };
}
