// The views' navigation in the application's router: numbers move in the history, paths (or a location's
// path, query and fragment) are pushed or replace the current entry with the state the page adds.
import { useCallback } from 'react';
import { useNavigate } from 'react-router-dom';
import type { HostNavigate, NavigationOptions, NavigationTarget } from './hosts';

export function targetPath(to: Exclude<NavigationTarget, number>): string {
  return typeof to === 'string' ? to : `${to.pathname ?? ''}${to.search ?? ''}${to.hash ?? ''}`;
}

/** `route` gives the path actually opened and the state it carries. */
export function useHostNavigate(route: (path: string, options: NavigationOptions) => { path: string; state?: unknown }): HostNavigate {
  const navigate = useNavigate();
  return useCallback(
    (to, options = {}) => {
      if (typeof to === 'number') {
        navigate(to);
        return;
      }
      const { path, state } = route(targetPath(to), options);
      navigate(path, { replace: options.replace === true, state });
    },
    [navigate, route],
  );
}
