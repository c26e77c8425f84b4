import { buildFlag, buildSetting } from '../settings/buildSettings';

/** Analytics runs only when the build gives a key and does not switch it off. */
export function analyticsRuns(key = buildSetting('POSTHOG_KEY')): boolean {
  return !buildFlag('NO_ANALYTICS') && !!key;
}

/** Error reporting rides on analytics (errors are linked to the identified user) and needs a DSN. */
export function errorReportingRuns(key?: string): boolean {
  return analyticsRuns(key) && !buildFlag('NO_ERROR_REPORTING') && !!buildSetting('SENTRY_DSN');
}
