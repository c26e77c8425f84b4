// Usage events and feature flags on the analytics service. Off (no traffic, every flag off, `trackEvent`
// answering nothing) unless the build gives a key and leaves the switches unset.
import posthog, { type CaptureResult, type Properties } from 'posthog-js';
import { buildFlag, buildSetting } from '../settings/buildSettings';
import { startErrorReporting } from './errorReporting';
import { analyticsRuns, errorReportingRuns } from './switches';

let started = false;

/** Starts the services once; later calls do nothing. Answers whether analytics runs. */
export function startAnalytics(key = buildSetting('POSTHOG_KEY')): boolean {
  if (started) return true;
  if (!analyticsRuns(key)) return false;
  if (errorReportingRuns(key)) startErrorReporting(posthog);
  posthog.init(key!, { api_host: buildSetting('POSTHOG_HOST'), persistence: 'localStorage+cookie' });
  started = true;
  return true;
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

/** Records an event with the build's commit; answers the recorded event, or nothing when analytics is off. */
export function trackEvent(event: string, properties?: Properties): CaptureResult | undefined {
  if (buildFlag('KEEP_EVENTS')) (window.__LMF_EVENTS__ ??= []).push({ event, properties });
  if (!started) return undefined;
  return posthog.capture(event, { ...properties, ...commitProperties() }) ?? undefined;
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
  posthog.identify(user.sub, {
    email: user.email,
    name: `${user.firstName ?? ''} ${user.lastName ?? ''}`,
    role: user.role,
    institution: user.institution,
    scope: user.scope,
    clientId: user.clientId,
  });
}

export function onFeatureFlagsLoaded(listener: () => void): () => void {
  if (!started) return () => {};
  return posthog.onFeatureFlags(() => listener());
}

export function isFeatureFlagOn(key: string): boolean {
  return started && posthog.isFeatureEnabled(key) === true;
}

/** For tests: forget that the services were started. */
export function resetAnalyticsForTests(): void {
  started = false;
  identifiedSub = undefined;
}
