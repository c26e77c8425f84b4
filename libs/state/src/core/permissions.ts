// The permission map of a role and its scopes: dotted paths ("content", "orders.items.discount") to
// read and write. Each set is flattened with nested entries inheriting from their parent, except the
// opt-in paths, which stay closed unless stated; then the sets are joined, any grant winning.

export interface PermissionAccess {
  read: boolean;
  write: boolean;
}
export type PermissionMap = Record<string, PermissionAccess>;

interface RuleEntry {
  read?: boolean;
  write?: boolean;
  nested?: Record<string, RuleEntry>;
}
type RuleSet = Record<string, RuleEntry>;

const rw: RuleEntry = { read: true, write: true };
const r: RuleEntry = { read: true };
const rOnly: RuleEntry = { read: true, write: false };
const inherited: RuleEntry = {};
const withNested = (entry: RuleEntry, nested: Record<string, RuleEntry>): RuleEntry => ({ ...entry, nested });

const OPT_IN = new Set(['orders.items.discount', 'institutions.resellers', 'orders.items.salesStatus']);

const RULE_SETS: Record<string, RuleSet> = {
  ADMIN: {
    orders: withNested(rOnly, { items: withNested(inherited, { discount: rw }) }),
    bundles: rw,
    quotableItems: rw,
    institutions: withNested(rw, { resellers: rw, create: rw }),
    users: rw,
    books: rw,
    licences: rw,
    transactions: rw,
    clouds: rw,
    appmodules: rw,
    role_admin: rw,
  },
  RESELLERADMIN: {
    orders: withNested(r, { items: withNested(inherited, { discount: r }) }),
    bundles: r,
    quotableItems: r,
    institutions: withNested(r, { resellers: r }),
    users: rw,
    books: rw,
    licences: rw,
    clouds: rw,
    transactions: rw,
    resellerUtils: rw,
    repurchase: rw,
    role_reselleradmin: rw,
    timetable: rw,
    content: rw,
  },
  GROUPADMIN: { role_groupadmin: rw },
  SCHOOLADMIN: { orders: r, institutions: rw, users: rw, books: r, clouds: r, role_schooladmin: rw, timetable: rw, content: rw },
  TEACHER: {
    orders: r,
    bundles: r,
    institutions: r,
    users: r,
    books: r,
    clouds: r,
    dashboard_teacher: r,
    role_teacher: rw,
    content: rw,
  },
  STUDENT: { users: r, books: r, clouds: r, role_student: rw },
  PUBLIC: {},
  U_ORDER_DISCOUNT: { orders: withNested(r, { items: withNested(inherited, { discount: rw }) }) },
  U_OPERATIONS: {
    operations: rw,
    orders: withNested(rw, { items: withNested(inherited, { discount: r, salesStatus: rw }) }),
    quotableItems: rw,
    bundles: rw,
    institutions: rw,
  },
  U_SALES: { sales: rw, orders: withNested(r, { items: withNested(inherited, { salesStatus: rw }) }) },
  U_LICENCES: { licences: rw },
  U_POPULATESCHOOLCLOUDS: { institutionClouds: rOnly },
};

function flatten(set: RuleSet): PermissionMap {
  const map: PermissionMap = {};
  const walk = (entries: Record<string, RuleEntry>, parent: string | undefined) => {
    for (const [key, entry] of Object.entries(entries)) {
      const path = parent === undefined ? key : `${parent}.${key}`;
      const from = parent === undefined ? undefined : map[parent];
      const pick = (own: boolean | undefined, inheritedValue: boolean | undefined) => {
        if (typeof own === 'boolean') return own;
        if (from === undefined) return false;
        return OPT_IN.has(path) ? false : (inheritedValue ?? false);
      };
      map[path] = { read: pick(entry.read, from?.read), write: pick(entry.write, from?.write) };
      if (entry.nested) walk(entry.nested, path);
    }
  };
  walk(set, undefined);
  return map;
}

export function joinPermissions(role: string, scopes: readonly string[]): PermissionMap {
  const joined: PermissionMap = {};
  for (const name of [role, ...scopes]) {
    const set = RULE_SETS[name.toUpperCase()];
    if (!set) continue;
    for (const [path, access] of Object.entries(flatten(set))) {
      const before = joined[path];
      joined[path] = { read: (before?.read ?? false) || access.read, write: (before?.write ?? false) || access.write };
    }
  }
  return joined;
}
