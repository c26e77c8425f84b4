// Records of the permission gate.

export const AuthConditionResponseTypes = {
  AUTHORIZED: 'AUTHORIZED',
  UNAUTHORIZED: 'UNAUTHORIZED',
  HIDE: 'HIDE',
  REDIRECT: 'REDIRECT',
} as const;

export type AuthConditionResponseType = (typeof AuthConditionResponseTypes)[keyof typeof AuthConditionResponseTypes];

export interface AuthAccess {
  read?: boolean;
  write?: boolean;
}

/** What the user holds of each permission, by permission name. */
export type AuthPermissionAccessObject = Record<string, AuthAccess>;
