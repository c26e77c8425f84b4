// The signed-in frame: a full-window loading indicator until the first signed-in load has started, then
// the brand's colours of the user's school around the routes.
import { brandAssetsFor, useBrandInstitution, useLumenleafAuth } from '@lumenleaf/common';
import { LoadingIcon } from '@lumenleaf/component-library';
import type { CSSProperties } from 'react';
import { useBootstrapped } from './bootstrap/useBootstrapped';
import { AppRoutes } from './routes/AppRoutes';

export function App() {
  const { user } = useLumenleafAuth();
  const bootstrapped = useBootstrapped();
  const institution = user?.institution;
  useBrandInstitution(institution);

  if (!bootstrapped) return <LoadingIcon loading position="fixed" size="lg" />;
  const brandStyle = brandAssetsFor(institution).style as CSSProperties;
  return (
    <div className="lmf-h-full lmf-min-h-screen" style={brandStyle} data-testid="app-frame">
      {/* The tour root (AppTours) goes around the routes, so a tour survives moving between pages. */}
      <AppRoutes />
      {/* Overlays: the feedback button, when its remote flag is on. */}
    </div>
  );
}
