import * as Sentry from '@sentry/react';
import type { PostHog } from 'posthog-js';
import { buildSetting } from '../settings/buildSettings';
import { productHosts } from '../urls/hosts';

let reporting = false;

function hostPattern(host: string): RegExp {
  return new RegExp(`^https://${host.replace(/\./g, '\\.')}/`);
}

/** Starts the error-reporting client; called once by the analytics start when both run. */
export function startErrorReporting(posthog: PostHog): void {
  const hosts = productHosts(false);
  const projectId = Number(buildSetting('POSTHOG_PROJECT_ID'));
  Sentry.init({
    dsn: buildSetting('SENTRY_DSN'),
    integrations: [
      posthog.sentryIntegration({
        organization: buildSetting('POSTHOG_ORG'),
        projectId: Number.isFinite(projectId) ? projectId : undefined,
      }),
      Sentry.browserTracingIntegration(),
    ],
    // Trace headers go only to the product's own services, never to other hosts.
    tracePropagationTargets: [hosts.api, hosts.contentResource, hosts.contentServer, hosts.webApp].map(hostPattern),
    tracesSampleRate: 1.0,
  });
  reporting = true;
}

/** Reports an error when error reporting runs; otherwise does nothing. */
export function recordError(error: unknown): void {
  if (reporting) Sentry.captureException(error);
}

/** Runs `work`; an error is reported and answered by the fallback (nothing without one), never thrown. */
export function tryCatchAndNotify<T, F = undefined>(work: () => T, fallback?: (error: unknown) => F): T | F | undefined {
  try {
    return work();
  } catch (error) {
    recordError(error);
    try {
      return fallback?.(error);
    } catch (fallbackError) {
      recordError(fallbackError);
      return undefined;
    }
  }
}

/** For tests: forget that reporting was started. */
export function resetErrorReportingForTests(): void {
  reporting = false;
}
