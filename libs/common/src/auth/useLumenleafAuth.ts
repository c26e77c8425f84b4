import { useContext } from 'react';
import { AuthContext, SignInSessionContext, type AuthContextValue, type SignInSession } from './AuthProvider';

/** The signed-in user (every claim of the access token, `accessToken` and `id`) and `logout`. */
export function useLumenleafAuth(): AuthContextValue {
  const value = useContext(AuthContext);
  if (!value) throw new Error('useAuth must be used within an AuthProvider');
  return value;
}

/** The session's state and actions, for the signed-out screens and the account menu. */
export function useSignInSession(): SignInSession {
  const value = useContext(SignInSessionContext);
  if (!value) throw new Error('useAuth must be used within an AuthProvider');
  return value;
}
