// The route switch of the signed-in frame: the first route of the table that matches the address
// renders, inside a page that titles the window and a boundary that catches the page's failures.
import { useEffect, type ReactNode } from 'react';
import { useLocation, useNavigate } from 'react-router-dom';
import { LazyPage, Page } from '../pages/Page';
import { ReaderPage } from '../reader/ReaderPage';
import { useWarmPDFEngine } from '../reader/useWarmPDFEngine';
import { CloudsAndContentPage } from '../library/CloudsAndContentPage';
import { useLibraryRefresh } from '../bootstrap/libraryLoad';
import { ContentPage } from '../content/ContentPage';
import { PendingPage } from './pendingPages';
import { RouteErrorBoundary } from './RouteErrorBoundary';
import { matchRoute, redirectTarget, type RouteMatch } from './routeTable';

export function AppRoutes() {
  const location = useLocation();
  const navigate = useNavigate();
  const match = matchRoute(location.pathname);
  const redirect = redirectTarget(match, location.search);
  useWarmPDFEngine();

  useEffect(() => {
    if (redirect !== undefined) navigate(redirect, { replace: true });
  }, [navigate, redirect]);
  if (redirect !== undefined) return null;

  return <RouteErrorBoundary resetKey={location.pathname}>{routePage(match)}</RouteErrorBoundary>;
}

function routePage({ route, params }: RouteMatch): ReactNode {
  const title = route.title ?? '';
  switch (route.name) {
    case 'library':
      return (
        <Page title={title}>
          <CloudsAndContentPage />
        </Page>
      );
    case 'reader':
      return (
        <Page title={title}>
          <ReaderPage cloudId={params.cloudId ?? ''} bookId={params.bookId ?? ''} />
        </Page>
      );
    case 'content':
      return (
        <Page title={title}>
          <ContentRoute />
        </Page>
      );
    default:
      // The assessment pages load on first use.
      return (
        <LazyPage title={title}>
          <PendingPage name={route.name} params={params} />
        </LazyPage>
      );
  }
}

/** The content manager's way back reloads the library's data and shows the library. */
function ContentRoute() {
  const { refresh } = useLibraryRefresh();
  const navigate = useNavigate();
  return (
    <ContentPage
      onHome={() => {
        void refresh();
        navigate('/');
      }}
    />
  );
}
