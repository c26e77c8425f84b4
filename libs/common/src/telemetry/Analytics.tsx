import { createContext, useCallback, useContext, useEffect, useMemo, useState, type ReactNode } from 'react';
import { isFeatureFlagOn, onFeatureFlagsLoaded, startAnalytics } from './analytics';

/** The only remote flag the page reads. */
export const BETA_FEEDBACK_BUTTON = 'beta-feedback-button';

interface AnalyticsContextValue {
  isFeatureEnabled(key: string): boolean;
}

const AnalyticsContext = createContext<AnalyticsContextValue | undefined>(undefined);

/** Starts analytics and error reporting once and provides the feature flags; every flag reads off until they load. */
export function Analytics({ apiKey, children }: { apiKey?: string; children?: ReactNode }) {
  const [flagsLoaded, setFlagsLoaded] = useState(false);

  useEffect(() => {
    if (!startAnalytics(apiKey)) return;
    return onFeatureFlagsLoaded(() => setFlagsLoaded(true));
  }, [apiKey]);

  const isFeatureEnabled = useCallback((key: string) => flagsLoaded && isFeatureFlagOn(key), [flagsLoaded]);
  const value = useMemo(() => ({ isFeatureEnabled }), [isFeatureEnabled]);
  return <AnalyticsContext.Provider value={value}>{children}</AnalyticsContext.Provider>;
}

export function useAnalytics(): AnalyticsContextValue {
  const value = useContext(AnalyticsContext);
  if (!value) throw new Error('useAnalytics must be used within AnalyticsProvider');
  return value;
}
