import * as React from 'react';

export interface SignInContextValue {
  /** Starts the sign-in flow, for a user who must sign in to see a gated screen. */
  signIn: () => void;
}

const SignInContext = React.createContext<SignInContextValue | null>(null);

/** Supplies the sign-in flow to the permission gates below it. */
export function SignInProvider({ signIn, children }: SignInContextValue & { children?: React.ReactNode }) {
  const value = React.useMemo(() => ({ signIn }), [signIn]);
  return <SignInContext.Provider value={value}>{children}</SignInContext.Provider>;
}

/** The sign-in function of the nearest `SignInProvider`, if any. */
export function useSignIn(): (() => void) | undefined {
  return React.useContext(SignInContext)?.signIn;
}
