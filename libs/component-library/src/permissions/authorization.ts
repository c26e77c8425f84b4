import type { AuthAccess, AuthPermissionAccessObject } from './types';

/** Whether the user's entry for one permission meets the required access. */
export function permissionPasses(entry: AuthAccess | undefined, required: AuthAccess | undefined): boolean {
  if (!entry) return false;
  const read = entry.read ?? false;
  const write = entry.write ?? false;
  const wantsRead = typeof required?.read === 'boolean';
  const wantsWrite = typeof required?.write === 'boolean';
  if (wantsRead && wantsWrite) return read === required!.read && write === required!.write;
  if (wantsRead) return read === required!.read;
  if (wantsWrite) return write === required!.write;
  // No access named: holding the permission at all (read or write) is enough.
  return read || write;
}

/** Any set of permissions passes when each of its names passes. */
export function isAuthorized(
  userPermissions: AuthPermissionAccessObject,
  requiredPermissions: readonly (readonly string[])[],
  requiredAccess?: AuthAccess,
): boolean {
  return requiredPermissions.some((set) => set.every((name) => permissionPasses(userPermissions[name], requiredAccess)));
}
