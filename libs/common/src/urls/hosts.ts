// The product's hosts, each under the production or the test domain of the build settings.
import { buildFlag, buildSetting } from '../settings/buildSettings';

export interface ProductHosts {
  api: string;
  /** The content-resource service that older records name in book and image addresses. */
  contentResource: string;
  /** An older resource host, also named by older records. */
  legacyResource: string;
  /** The content server that actually serves book files and images. */
  contentServer: string;
  /** The main web application; the co-brand's is the same with "nuxe." in front. */
  webApp: string;
}

export function productHosts(test: boolean): ProductHosts {
  const domain = buildSetting(test ? 'TEST_DOMAIN' : 'PRODUCTION_DOMAIN') ?? '';
  return {
    api: `api.${domain}`,
    contentResource: `lqs.${domain}`,
    legacyResource: `resources.${domain}`,
    contentServer: `content.${domain}`,
    webApp: `app.${domain}`,
  };
}

export function nuxeWebAppHost(test: boolean): string {
  return `nuxe.${productHosts(test).webApp}`;
}

/** Where the local servers' page service answers, as `make serve` starts it. */
export const LOCAL_WEBAPP_ORIGIN = 'http://localhost:4200';

const LOOPBACK = /^https?:\/\/(?:localhost|127\.0\.0\.1|\[::1\])(?::\d+)?$/i;

/** The web application's public origin; empty means the page's own. */
export function webAppOrigin(): string {
  const given = buildSetting('WEBAPP_ORIGIN');
  if (given !== undefined) return given.replace(/\/+$/, '');
  // A build that talks to the product's own servers serves its embed page from the brand's web host.
  const api = buildSetting('API_ORIGIN') ?? '';
  if (api === '' || LOOPBACK.test(api)) return LOCAL_WEBAPP_ORIGIN;
  const test = buildFlag('TEST_BUILD');
  return `https://${buildFlag('NUXE_BUILD') ? nuxeWebAppHost(test) : productHosts(test).webApp}`;
}
