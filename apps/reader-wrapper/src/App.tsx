// The signed-in frame: a full-window loading indicator until the first signed-in load has started, then
// the brand's colours of the user's school around the routes.
import { BETA_FEEDBACK_BUTTON, brandAssetsFor, recordFeedbackSent, useAnalytics, useBrandInstitution, useLumenleafAuth } from '@lumenleaf/common';
import { FeedbackUI } from '@lumenleaf/feedback-ui';
import { LoadingIcon } from '@lumenleaf/component-library';
import { useLibraryLoad } from '@lumenleaf/state';
import type { CSSProperties } from 'react';
import { LibraryLoadProvider } from './bootstrap/libraryLoad';
import { useDeepLinkIntake } from './deepLinks/useDeepLinkIntake';
import { AppRoutes } from './routes/AppRoutes';
import { AppTours } from './tours/AppTours';

export function App() {
  const { user } = useLumenleafAuth();
  const { isFeatureEnabled } = useAnalytics();
  const libraryLoad = useLibraryLoad(user);
  const institution = user?.institution;
  useBrandInstitution(institution);
  useDeepLinkIntake(libraryLoad);

  if (!libraryLoad.bootstrapped) return <LoadingIcon loading position="fixed" size="lg" />;
  const brandStyle = brandAssetsFor(institution).style as CSSProperties;
  return (
    <LibraryLoadProvider value={libraryLoad}>
      <div className="lmf-h-full lmf-min-h-screen" style={brandStyle} data-testid="app-frame">
        {/* Around the routes, so a tour survives moving between pages. */}
        <AppTours>
          <AppRoutes />
        </AppTours>
        {/* Overlays: the feedback button, when its remote flag is on. */}
        {user && isFeatureEnabled(BETA_FEEDBACK_BUTTON) && <FeedbackUI userEmail={user.email ?? ''} appName="WebApp" getAnalyticsLink={recordFeedbackSent} />}
      </div>
    </LibraryLoadProvider>
  );
}
