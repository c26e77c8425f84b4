import { render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

const posthog = vi.hoisted(() => ({
  init: vi.fn(),
  capture: vi.fn((event: string, properties: object) => ({ uuid: 'u-1', event, properties, timestamp: new Date(0) })),
  identify: vi.fn(),
  isFeatureEnabled: vi.fn(() => true),
  onFeatureFlags: vi.fn((_listener: () => void) => () => {}),
  sentryIntegration: vi.fn(() => ({ name: 'posthog-link' })),
}));
const sentry = vi.hoisted(() => ({
  init: vi.fn(),
  captureException: vi.fn(),
  browserTracingIntegration: vi.fn(() => ({ name: 'tracing' })),
}));
vi.mock('posthog-js', () => ({ default: posthog }));
vi.mock('@sentry/react', () => sentry);

const { Analytics, BETA_FEEDBACK_BUTTON, useAnalytics } = await import('./Analytics');
const { identifyUser, recordFeedbackSent, resetAnalyticsForTests, startAnalytics, trackEvent } = await import('./analytics');
const { recordError, resetErrorReportingForTests, tryCatchAndNotify } = await import('./errorReporting');

function settings(values: Partial<NonNullable<Window['__LMF_SETTINGS__']>>) {
  window.__LMF_SETTINGS__ = { POSTHOG_KEY: 'phc_test', SENTRY_DSN: 'https://k@errors.example/1', COMMIT_SHA: 'abc123', COMMIT_DATE: '2024-09-01T08:00:00Z', ...values };
}

beforeEach(() => {
  vi.clearAllMocks();
  resetAnalyticsForTests();
  resetErrorReportingForTests();
});
afterEach(() => {
  delete window.__LMF_SETTINGS__;
});

function FlagProbe() {
  const { isFeatureEnabled } = useAnalytics();
  return <p data-testid="flag">{String(isFeatureEnabled(BETA_FEEDBACK_BUTTON))}</p>;
}

describe('with NO_ANALYTICS', () => {
  it('starts nothing, records nothing and reads every flag off', () => {
    settings({ NO_ANALYTICS: 'true' });
    render(
      <Analytics>
        <FlagProbe />
      </Analytics>,
    );
    expect(screen.getByTestId('flag')).toHaveTextContent('false');
    expect(trackEvent('Webapp/TileClicked', { bookId: 'b1' })).toBeUndefined();
    recordError(new Error('x'));
    expect(posthog.init).not.toHaveBeenCalled();
    expect(posthog.capture).not.toHaveBeenCalled();
    expect(sentry.init).not.toHaveBeenCalled();
    expect(sentry.captureException).not.toHaveBeenCalled();
  });

  it('is off too when no key is given', () => {
    settings({ POSTHOG_KEY: '' });
    expect(startAnalytics()).toBe(false);
  });

  it('gives feedback no link to an event', () => {
    settings({ NO_ANALYTICS: 'true' });
    startAnalytics();
    expect(recordFeedbackSent()).toBeUndefined();
  });
});

describe('with analytics on', () => {
  it('adds the commit to every event and answers the recorded event', () => {
    settings({});
    startAnalytics();
    const recorded = trackEvent('Webapp/CommentCreated', { comment: { length: 120 } });
    expect(posthog.capture).toHaveBeenCalledWith('Webapp/CommentCreated', {
      comment: { length: 120 },
      commitSHA: 'abc123',
      commitDate: Date.UTC(2024, 8, 1, 8),
    });
    expect(recorded?.uuid).toBe('u-1');
  });

  it("records feedback sent and links to that event on the service's host", () => {
    settings({ POSTHOG_HOST: 'https://analytics.example' });
    startAnalytics();
    expect(recordFeedbackSent()).toBe('https://analytics.example/events/u-1/1970-01-01T00:00:00.000Z');
    expect(posthog.capture).toHaveBeenCalledWith('Webapp/FeedbackSent', expect.objectContaining({ commitSHA: 'abc123' }));
  });

  it('gives a commit date it cannot read as not a number', () => {
    settings({ COMMIT_DATE: 'yesterday' });
    startAnalytics();
    trackEvent('Webapp/PageRead');
    expect(posthog.capture.mock.calls[0]?.[1]).toMatchObject({ commitDate: NaN });
  });

  it('reports errors unless NO_ERROR_REPORTING is set', () => {
    settings({ NO_ERROR_REPORTING: '1' });
    startAnalytics();
    recordError(new Error('lost'));
    expect(posthog.init).toHaveBeenCalled();
    expect(sentry.init).not.toHaveBeenCalled();
    expect(sentry.captureException).not.toHaveBeenCalled();

    resetAnalyticsForTests();
    settings({});
    startAnalytics();
    const error = new Error('found');
    recordError(error);
    expect(sentry.init).toHaveBeenCalledWith(expect.objectContaining({ tracesSampleRate: 1 }));
    expect(sentry.captureException).toHaveBeenCalledWith(error);
  });

  it('identifies each new signed-in user once, by sub', () => {
    settings({});
    startAnalytics();
    identifyUser({ sub: 'u1', firstName: 'Sam', lastName: 'Lee', role: 'Student' });
    identifyUser({ sub: 'u1', firstName: 'Sam', lastName: 'Lee', role: 'Student' });
    identifyUser(undefined);
    identifyUser({ sub: 'u2', firstName: 'Ava', lastName: 'Patel' });
    expect(posthog.identify.mock.calls.map((call) => call[0])).toEqual(['u1', 'u2']);
    expect(posthog.identify.mock.calls[0]?.[1]).toMatchObject({ name: 'Sam Lee', role: 'Student' });
  });

  it('reads flags off until they have loaded', async () => {
    settings({});
    let loaded: () => void = () => {};
    posthog.onFeatureFlags.mockImplementation((listener: () => void) => {
      loaded = listener;
      return () => {};
    });
    render(
      <Analytics>
        <FlagProbe />
      </Analytics>,
    );
    expect(screen.getByTestId('flag')).toHaveTextContent('false');
    loaded();
    await waitFor(() => expect(screen.getByTestId('flag')).toHaveTextContent('true'));
  });
});

describe('useAnalytics', () => {
  it('fails outside the provider', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(() => render(<FlagProbe />)).toThrow('useAnalytics must be used within AnalyticsProvider');
  });
});

describe('tryCatchAndNotify', () => {
  it.each([
    ['a value when nothing throws', () => 4, undefined, 4],
    ['nothing when it throws without a fallback', () => { throw new Error('x'); }, undefined, undefined],
    ['the fallback for the error', () => { throw new Error('x'); }, (error: unknown) => (error as Error).message, 'x'],
  ])('answers %s', (_case, work, fallback, expected) => {
    expect(tryCatchAndNotify(work, fallback)).toBe(expected);
  });
});
