// The page's build settings. Each is read from the Vite build environment as `LMF_<NAME>`; a test
// harness that serves the built page against servers on free ports may hand over its own values as
// `window.__LMF_SETTINGS__` before the page's scripts run. Values are read at call time, never cached,
// so tests can change them between cases.

/** Every setting the shared services read, with what it is for. */
export interface BuildSettingValues {
  /** Origin of the REST API (the store's `ABSOLUTE_PATH`). */
  API_ORIGIN: string;
  /** Base address of the assessment service's contract client; the API origin's "/api/v14/" when unset. */
  ASSESSMENT_API_BASE: string;
  /** Origin of the content-resource service (book files and media). */
  CONTENT_ORIGIN: string;
  /** Origin of the accounts server (OpenID Connect authority), also the transport's connectivity probe. */
  ACCOUNTS_AUTHORITY: string;
  /** Host of the content-manager application shown in a frame. */
  CONTENT_APP_HOST: string;
  /** Set for the co-branded edition. */
  NUXE_BUILD: string;
  /** A fixed tenant key for the build; defined even as an empty text, it replaces the address's. */
  TENANT_SUBDOMAIN: string;
  /** Web host of the co-brand's application. */
  NUXE_APP_DOMAIN: string;
  /** OpenID Connect client ids. */
  NATIVE_CLIENT_ID: string;
  NUXE_NATIVE_CLIENT_ID: string;
  WEB_CLIENT_ID: string;
  NUXE_WEB_CLIENT_ID: string;
  /** Set for a build that talks to the test forms of the product's hosts. */
  TEST_BUILD: string;
  /** The product's production and test domains; every host below is a label under one of them. */
  PRODUCTION_DOMAIN: string;
  TEST_DOMAIN: string;
  /** "ios" or "android" for a mobile build; unset on the desktop. */
  NATIVE_PLATFORM: string;
  /** Analytics and error reporting: off unless a key is given and the switches are unset. */
  NO_ANALYTICS: string;
  NO_ERROR_REPORTING: string;
  POSTHOG_KEY: string;
  POSTHOG_HOST: string;
  POSTHOG_ORG: string;
  POSTHOG_PROJECT_ID: string;
  SENTRY_DSN: string;
  /** Where the feedback button sends its reports: an address ending in "/add-feedback". */
  FEEDBACK_URL: string;
  /**
   * The web application's public origin, whose embed page plays YouTube videos; empty means the page's
   * own origin. Unset: the local page service, or the brand's web host in a build for the product's servers.
   */
  WEBAPP_ORIGIN: string;
  /** The product's terms-of-use page, linked from the upload wizard's agreement. */
  TERMS_OF_USE_URL: string;
  /** Set by page tests, which then reach the application store and its actions as `window.__LMF_STORE__`. */
  EXPOSE_STORE: string;
  /** Set by page tests: every usage event given to `trackEvent` is also kept, in order, in `window.__LMF_EVENTS__`. */
  KEEP_EVENTS: string;
  /** Set by the tours' benchmark for its figures without them: the page runs without the tour root. */
  BENCH_WITHOUT_TOURS: string;
  /** The build's commit id and commit date (any date text `Date.parse` reads). */
  COMMIT_SHA: string;
  COMMIT_DATE: string;
}

export type BuildSettingName = keyof BuildSettingValues;

declare global {
  interface Window {
    __LMF_SETTINGS__?: Partial<BuildSettingValues>;
  }
}

// What a build without settings gets: the local servers that `make run` and `make serve` start.
const defaults: Partial<BuildSettingValues> = {
  API_ORIGIN: 'http://localhost:4301',
  CONTENT_ORIGIN: 'http://localhost:4300',
  ACCOUNTS_AUTHORITY: 'http://localhost:4302',
  CONTENT_APP_HOST: 'https://content-manager.lumenleaf.example',
  PRODUCTION_DOMAIN: 'lumenleaf.example',
  TEST_DOMAIN: 'lumenleaf-test.example',
  NATIVE_CLIENT_ID: 'lumenleaf-native',
  NUXE_NATIVE_CLIENT_ID: 'nuxe-native',
  WEB_CLIENT_ID: 'lumenleaf-web',
  NUXE_WEB_CLIENT_ID: 'nuxe-web',
  POSTHOG_HOST: 'https://eu.i.posthog.com',
  // The control service of the local servers takes feedback in development.
  FEEDBACK_URL: 'http://localhost:4309/add-feedback',
  TERMS_OF_USE_URL: 'https://lumenleaf.example/terms-of-use',
};

function fromEnvironment(name: BuildSettingName): string | undefined {
  const env = import.meta.env as Record<string, unknown>;
  const value = env[`LMF_${name}`];
  return typeof value === 'string' ? value : undefined;
}

/** The setting's value, or undefined when the build leaves it unset and it has no default. */
export function buildSetting(name: BuildSettingName): string | undefined {
  const handedOver = typeof window === 'undefined' ? undefined : window.__LMF_SETTINGS__?.[name];
  return handedOver ?? fromEnvironment(name) ?? defaults[name];
}

/** A switch: on when set to anything but an empty text, "0" or "false". */
export function buildFlag(name: BuildSettingName): boolean {
  const value = buildSetting(name)?.trim().toLowerCase();
  return value !== undefined && value !== '' && value !== '0' && value !== 'false';
}
