// Error reporting, a chunk of its own loaded only when it runs; errors met while it loads are reported
// once it is there.
import type * as SentryClient from '@sentry/react';
import type { PostHog } from 'posthog-js';
import { buildSetting } from '../settings/buildSettings';
import { productHosts } from '../urls/hosts';

type Sentry = typeof SentryClient;

let reporting = false;
let sentry: Sentry | undefined;
let early: unknown[] = [];
let loading: Promise<void> | undefined;

function hostPattern(host: string): RegExp {
  return new RegExp(`^https://${host.replace(/\./g, '\\.')}/`);
}

/** Starts the error-reporting client; called once by the analytics start when both run. */
export function startErrorReporting(posthog: PostHog): void {
  reporting = true;
  loading = import('@sentry/react').then(
    (client) => {
      if (!reporting) return;
      initialise(client, posthog);
      sentry = client;
      const met = early;
      early = [];
      for (const error of met) client.captureException(error);
    },
    (error: unknown) => console.warn('The error-reporting client could not be loaded', error),
  );
}

/** Resolves once the client has loaded (or failed to). */
export function errorReportingLoaded(): Promise<void> {
  return loading ?? Promise.resolve();
}

function initialise(Sentry: Sentry, posthog: PostHog): void {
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
}

/** Reports an error when error reporting runs; otherwise does nothing. */
export function recordError(error: unknown): void {
  if (!reporting) return;
  if (sentry) sentry.captureException(error);
  else early.push(error);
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
  sentry = undefined;
  early = [];
  loading = undefined;
}
