// The page's provider stack, outermost first. The toast host and the update prompt sit inside the router
// but outside the sign-in gate, so they work whether or not anyone is signed in.
import { Analytics, AuthenticatedSection, AuthProvider, ContentVersion, WebAppVersion } from '@lumenleaf/common';
import { LoadingIcon } from '@lumenleaf/component-library';
import { authActions, reportActions, type AppStore } from '@lumenleaf/state';
import { Toaster, TooltipProvider } from '@lumenleaf/design-system';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { Suspense, useCallback, useMemo } from 'react';
import { Provider } from 'react-redux';
import { BrowserRouter } from 'react-router-dom';
import { QueryParamProvider } from 'use-query-params';
import { ReactRouter6Adapter } from 'use-query-params/adapters/react-router-6';
import { App } from './App';
import { AppUpdater } from './updater/AppUpdater';
import type { Environment } from './bootstrap/environment';

export function createQueryClient(): QueryClient {
  return new QueryClient({
    defaultOptions: {
      queries: { staleTime: 300_000, retry: 2 },
      mutations: { networkMode: 'always' },
    },
  });
}

function LoadingFallback() {
  return (
    <div className="lmf-fixed lmf-inset-0 lmf-bg-gray-100">
      <LoadingIcon loading />
    </div>
  );
}

/** The legacy sign-ins of learning platforms carry this parameter; the shell's page never does. */
function legacyLaunchParams(): Record<string, string> | undefined {
  const lmf5 = new URLSearchParams(window.location.search).get('lmf5');
  return lmf5 === null ? undefined : { lmf5 };
}

export function AppRoot({ store, environment, queryClient }: { store: AppStore; environment: Environment; queryClient: QueryClient }) {
  const sessionStore = useMemo(
    () => ({
      setAccessToken: (token: string) => store.dispatch(authActions.setAccessToken(token)),
      logout: () => store.dispatch(authActions.asyncActions.logout()),
    }),
    [store],
  );
  const extraQueryParams = useMemo(legacyLaunchParams, []);
  // Each completed sign-in is recorded as a "Login" activity, sent with the new user's token.
  const signinCallback = useCallback(
    (user: { access_token: string }) => {
      store.dispatch(authActions.setAccessToken(user.access_token));
      void store.dispatch(
        reportActions.asyncActions.createUserActivity({ type: 'Login', 'App Name': 'Webapp', 'Webapp Version': WebAppVersion, 'Content Version': ContentVersion }),
      );
    },
    [store],
  );
  return (
    <Suspense fallback={<LoadingFallback />}>
      <Provider store={store}>
        <QueryClientProvider client={queryClient}>
          <BrowserRouter>
            <QueryParamProvider adapter={ReactRouter6Adapter}>
              <AuthProvider {...environment.auth} extraQueryParams={extraQueryParams} store={sessionStore} signinCallback={signinCallback}>
                <TooltipProvider>
                  <Analytics apiKey={environment.posthog_id}>
                    <AuthenticatedSection>
                      <App />
                    </AuthenticatedSection>
                    <div className="lumenleaf-ui lumenleaf-ui-reset" style={{ position: 'absolute' }} />
                  </Analytics>
                </TooltipProvider>
              </AuthProvider>
            </QueryParamProvider>
            <Toaster />
            <AppUpdater />
          </BrowserRouter>
        </QueryClientProvider>
      </Provider>
    </Suspense>
  );
}
