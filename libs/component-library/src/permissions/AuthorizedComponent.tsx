import * as React from 'react';
import { useNavigate } from 'react-router-dom';
import { isAuthorized } from './authorization';
import { useSignIn } from './SignInContext';
import { AuthConditionResponseTypes, type AuthAccess, type AuthConditionResponseType, type AuthPermissionAccessObject } from './types';

export interface AuthorizedComponentProps {
  /** Until given, nothing is decided and nothing is shown. */
  userPermissions?: AuthPermissionAccessObject;
  /** Sets of permission names: any set whose every name passes authorises. */
  requiredPermissions: string[][];
  requiredAccess?: AuthAccess;
  /** What happens to a user who is not authorised. */
  action?: Exclude<AuthConditionResponseType, 'AUTHORIZED'>;
  hiddenComponent?: React.ReactNode;
  redirectPath?: string;
  /** For `UNAUTHORIZED`: replaces the sign-in flow of the nearest `SignInProvider`. */
  onUnauthorized?: () => void;
  children?: React.ReactNode;
}

type Decision = 'pending' | AuthConditionResponseType;

export function AuthorizedComponent({
  userPermissions,
  requiredPermissions,
  requiredAccess,
  action = AuthConditionResponseTypes.HIDE,
  hiddenComponent,
  redirectPath,
  onUnauthorized,
  children,
}: AuthorizedComponentProps) {
  const navigate = useNavigate();
  const signIn = useSignIn();
  const leave = React.useRef<() => void>(() => {});
  leave.current = () => {
    if (action === AuthConditionResponseTypes.REDIRECT) navigate(redirectPath ?? '/');
    else if (action === AuthConditionResponseTypes.UNAUTHORIZED) (onUnauthorized ?? signIn)?.();
  };

  // Callers often pass fresh literals; the decision follows their content, not their identity.
  const inputs = JSON.stringify([userPermissions ?? null, requiredPermissions, requiredAccess ?? null]);
  const decision: Decision = React.useMemo(() => {
    if (!userPermissions) return 'pending';
    return isAuthorized(userPermissions, requiredPermissions, requiredAccess)
      ? AuthConditionResponseTypes.AUTHORIZED
      : action;
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [inputs, action]);

  React.useEffect(() => {
    if (decision !== 'pending' && decision !== AuthConditionResponseTypes.AUTHORIZED) leave.current();
  }, [decision]);

  if (decision === AuthConditionResponseTypes.AUTHORIZED) return <>{children}</>;
  return <>{hiddenComponent ?? null}</>;
}
