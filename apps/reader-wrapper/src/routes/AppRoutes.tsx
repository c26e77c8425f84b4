// The route switch of the signed-in frame: the first route of the table that matches the address
// renders, inside a page that titles the window and a boundary that catches the page's failures.
import { useLumenleafAuth } from '@lumenleaf/common';
import { lazy, useEffect, type ReactNode } from 'react';
import { Navigate, useLocation, useNavigate } from 'react-router-dom';
import { studentRedirect } from '../assessment/pageRules';
import { LazyPage, Page } from '../pages/Page';
import { ReaderPage } from '../reader/ReaderPage';
import { useWarmPDFEngine } from '../reader/useWarmPDFEngine';
import { CloudsAndContentPage } from '../library/CloudsAndContentPage';
import { useLibraryRefresh } from '../bootstrap/libraryLoad';
import { ContentPage } from '../content/ContentPage';
import { PendingPage } from './pendingPages';
import { RouteErrorBoundary } from './RouteErrorBoundary';
import { matchRoute, redirectTarget, type RouteMatch } from './routeTable';

// The assessment pages load with their first visit.
const AssessmentPage = lazy(() => import('../assessment/AssessmentPage').then((module) => ({ default: module.AssessmentPage })));
const AttemptPage = lazy(() => import('../assessment/AttemptPage').then((module) => ({ default: module.AttemptPage })));
const AssessmentPreviewPage = lazy(() => import('../assessment/AssessmentPreviewPage').then((module) => ({ default: module.AssessmentPreviewPage })));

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
    case 'assessment':
      return (
        <LazyPage title={title}>
          <AssessmentPage assessmentId={params.assessmentId ?? ''} />
        </LazyPage>
      );
    case 'attempt':
      return (
        <LazyPage title={title}>
          <AttemptPage attemptId={params.attemptId ?? ''} />
        </LazyPage>
      );
    case 'gradedAttemptForm':
      return (
        <LazyPage title={title}>
          <StaffOnly route={route.name} params={params}>
            <AttemptPage attemptId={params.attemptId ?? ''} userId={params.userId} />
          </StaffOnly>
        </LazyPage>
      );
    case 'assessmentPreview':
      return (
        <LazyPage title={title}>
          <StaffOnly route={route.name} params={params}>
            <AssessmentPreviewPage assessmentId={params.assessmentId ?? ''} />
          </StaffOnly>
        </LazyPage>
      );
    default:
      // The grading page and the student report arrive with grading.
      return (
        <LazyPage title={title}>
          <StaffOnly route={route.name} params={params}>
            <PendingPage name={route.name} params={params} />
          </StaffOnly>
        </LazyPage>
      );
  }
}

/** A trainer's page: a learner is sent on to their own attempt or to the assessment. */
function StaffOnly({ route, params, children }: { route: string; params: Record<string, string>; children: ReactNode }) {
  const { user } = useLumenleafAuth();
  const target = user?.role === 'Student' ? studentRedirect(route, params) : undefined;
  if (target !== undefined) return <Navigate to={target} replace />;
  return <>{children}</>;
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
