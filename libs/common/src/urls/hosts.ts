// The product's hosts, each under the production or the test domain of the build settings.
import { buildSetting } from '../settings/buildSettings';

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
