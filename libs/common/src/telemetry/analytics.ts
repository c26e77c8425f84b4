// Usage events and feature flags on the analytics service. Off (no traffic, every flag off, `trackEvent`
// answering nothing) unless the build gives a key and leaves the switches unset. Its client is a chunk
// of its own, loaded only when it runs, so a page without it never parses it; what is recorded while it
// loads goes out once it is there.
import type { CaptureResult, PostHog, Properties } from 'posthog-js';
import { buildFlag, buildSetting } from '../settings/buildSettings';
import { startErrorReporting } from './errorReporting';
import { analyticsRuns, errorReportingRuns } from './switches';

let started = false;
let posthog: PostHog | undefined;
let loading: Promise<void> | undefined;
let waiting: ((client: PostHog) => void)[] = [];

/** Runs `work` with the client once it has loaded (at once when it has). */
function withClient(work: (client: PostHog) => void): void {
  if (posthog) work(posthog);
  else waiting.push(work);
}

/** Starts the services once; later calls do nothing. Answers whether analytics runs. */
export function startAnalytics(key = buildSetting('POSTHOG_KEY')): boolean {
  if (started) return true;
  if (!analyticsRuns(key)) return false;
  started = true;
  const reportErrors = errorReportingRuns(key);
  loading = import('posthog-js').then(
    ({ default: client }) => {
      if (!started) return;
      if (reportErrors) startErrorReporting(client);
      client.init(key!, { api_host: buildSetting('POSTHOG_HOST'), persistence: 'localStorage+cookie' });
      posthog = client;
      const queued = waiting;
      waiting = [];
      for (const work of queued) work(client);
    },
    (error: unknown) => console.warn('The analytics client could not be loaded', error),
  );
  return true;
}

/** Resolves once the client has loaded (or failed to), for callers and tests that wait for it. */
export function analyticsLoaded(): Promise<void> {
  return loading ?? Promise.resolve();
}

export function analyticsStarted(): boolean {
  return started;
}

function commitProperties(): { commitSHA: string | undefined; commitDate: number } {
  return { commitSHA: buildSetting('COMMIT_SHA'), commitDate: Date.parse(buildSetting('COMMIT_DATE') ?? '') };
}

declare global {
  interface Window {
    __LMF_EVENTS__?: Array<{ event: string; properties?: Properties }>;
  }
}

/**
 * Records an event with the build's commit; answers the recorded event, or nothing when analytics is off
 * or its client is still loading (the event then goes once it has).
 */
export function trackEvent(event: string, properties?: Properties): CaptureResult | undefined {
  if (buildFlag('KEEP_EVENTS')) (window.__LMF_EVENTS__ ??= []).push({ event, properties });
  if (!started) return undefined;
  const withCommit = { ...properties, ...commitProperties() };
  if (posthog) return posthog.capture(event, withCommit) ?? undefined;
  withClient((client) => void client.capture(event, withCommit));
  return undefined;
}

/**
 * Records that feedback was sent; answers the link to that event on the analytics service,
 * "{service}/events/{event id}/{event time}", or nothing when analytics does not run.
 */
export function recordFeedbackSent(): string | undefined {
  const event = trackEvent('Webapp/FeedbackSent');
  if (!event) return undefined;
  return `${buildSetting('POSTHOG_HOST')}/events/${event.uuid}/${(event.timestamp ?? new Date()).toISOString()}`;
}

export interface AnalyticsUser {
  sub?: string;
  email?: string;
  firstName?: string;
  lastName?: string;
  role?: string;
  institution?: string;
  scope?: string | string[];
  clientId?: string;
}

let identifiedSub: string | undefined;

/**
 * Identifies the signed-in user whenever their `sub` changes to a value. A sign-out keeps the identity:
 * the next user's identify replaces it.
 */
export function identifyUser(user: AnalyticsUser | null | undefined): void {
  if (!started || !user?.sub || user.sub === identifiedSub) return;
  identifiedSub = user.sub;
  const sub = user.sub;
  withClient((client) => client.identify(sub, {
    email: user.email,
    name: `${user.firstName ?? ''} ${user.lastName ?? ''}`,
    role: user.role,
    institution: user.institution,
    scope: user.scope,
    clientId: user.clientId,
  }));
}

export function onFeatureFlagsLoaded(listener: () => void): () => void {
  if (!started) return () => {};
  let stop: (() => void) | undefined;
  let stopped = false;
  withClient((client) => {
    if (!stopped) stop = client.onFeatureFlags(() => listener());
  });
  return () => {
    stopped = true;
    stop?.();
  };
}

export function isFeatureFlagOn(key: string): boolean {
  return started && posthog?.isFeatureEnabled(key) === true;
}

/** For tests: forget that the services were started. */
export function resetAnalyticsForTests(): void {
  started = false;
  posthog = undefined;
  loading = undefined;
  waiting = [];
  identifiedSub = undefined;
}
