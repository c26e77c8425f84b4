// Who Add Member offers: the known users other than the signed-in user who are not members yet; all of
// them while the search is empty, else those the search matches, best first. A user is found by their
// name, school, e-mail address or id, each a text of its own: the searcher shares the beginnings of its
// texts, so for a school's worth of people four short texts search several times faster than one long one.
import { FuzzySearcher } from '@lumenleaf/common';
import type { User } from '@lumenleaf/state';

export const MEMBER_SEARCH_DEBOUNCE_MS = 100;

export function memberSearchTexts(user: User): string[] {
  return [`${user.firstName ?? ''} ${user.lastName ?? ''}`.trim(), user.institution ?? '', user.email ?? '', user.id].filter(Boolean);
}

export interface MemberSearch {
  /** The known users besides the signed-in user. */
  others: readonly User[];
  candidates(query: string, members: ReadonlySet<string>): User[];
}

/** Built once per list of known users. */
export function buildMemberSearch(users: readonly User[], selfId: string): MemberSearch {
  const others = users.filter((user) => user.id !== selfId);
  const searcher = new FuzzySearcher(others, { keySelector: memberSearchTexts });
  return {
    others,
    candidates(query, members) {
      const found = query.trim() ? searcher.search(query) : others;
      return found.filter((user) => !members.has(user.id));
    },
  };
}
