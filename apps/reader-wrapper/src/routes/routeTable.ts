// The page's routes, tried in this order; the first match wins. A pattern matches a path that starts
// with it at a segment boundary; exact patterns must match the whole path. So "/" matches every path,
// and an address the table does not know shows the library.
import { matchPath } from 'react-router-dom';

export type RouteName =
  | 'readerRedirect'
  | 'nativeReaderRedirect'
  | 'reader'
  | 'studentReport'
  | 'assessmentPreview'
  | 'gradedAttemptForm'
  | 'grading'
  | 'assessment'
  | 'attempt'
  | 'content'
  | 'library';

export interface RouteEntry {
  name: RouteName;
  pattern: string;
  exact: boolean;
  /** The window title's page part; redirects have none. */
  title?: string;
}

export const ROUTES: readonly RouteEntry[] = [
  { name: 'readerRedirect', pattern: '/reader/:cloudId/:bookId', exact: false },
  { name: 'nativeReaderRedirect', pattern: '/native/read/:cloudId/:bookId', exact: false },
  { name: 'reader', pattern: '/read/:cloudId/:bookId', exact: false, title: 'Reader' },
  { name: 'studentReport', pattern: '/assessment/:assessmentId/grade/preview/student-report/:userId', exact: true, title: 'Student Report' },
  { name: 'assessmentPreview', pattern: '/assessment/:assessmentId/grade/preview/form', exact: true, title: 'Assessment Preview' },
  { name: 'gradedAttemptForm', pattern: '/assessment/:assessmentId/grade/users/:userId/attempts/:attemptId/form', exact: true, title: 'Attempt' },
  { name: 'grading', pattern: '/assessment/:assessmentId/grade/users/:userId/attempts/:attemptId', exact: true, title: 'Assessment Grading' },
  { name: 'assessment', pattern: '/assessment/:assessmentId', exact: false, title: 'Assessment' },
  { name: 'attempt', pattern: '/attempt/:attemptId', exact: false, title: 'Attempt' },
  { name: 'content', pattern: '/content', exact: false, title: 'Content' },
  { name: 'library', pattern: '/', exact: false, title: 'Home' },
];

export interface RouteMatch {
  route: RouteEntry;
  params: Record<string, string>;
}

export function matchRoute(pathname: string, routes: readonly RouteEntry[] = ROUTES): RouteMatch {
  for (const route of routes) {
    const match = matchPath({ path: route.pattern, end: route.exact }, pathname);
    if (match) return { route, params: match.params as Record<string, string> };
  }
  // "/" is last and matches everything; this only guards a table without it.
  return { route: routes[routes.length - 1]!, params: {} };
}

// A segment of the address as it stood, whether or not the matcher decoded it.
function segment(value: string): string {
  try {
    return encodeURIComponent(decodeURIComponent(value));
  } catch {
    return encodeURIComponent(value);
  }
}

/** Where a redirect route sends the address, or nothing for a page route. */
export function redirectTarget(match: RouteMatch, search: string): string | undefined {
  const { name } = match.route;
  if (name !== 'readerRedirect' && name !== 'nativeReaderRedirect') return undefined;
  const target = `/read/${segment(match.params.cloudId!)}/${segment(match.params.bookId!)}`;
  // Older reader links lose their query; links from the native side keep it.
  return name === 'nativeReaderRedirect' ? `${target}${search}` : target;
}
