import { isNativeShell } from '@lumenleaf/shell-bridge';
import { useLayoutEffect, useSyncExternalStore } from 'react';
import { buildFlag, buildSetting } from '../settings/buildSettings';
import { brandTables, defaultBrand, NUXE_KEY, type Brand, type BrandWithClient } from './brands';

/** The tenant key: the co-brand's build, else the build's fixed key, else the first label of the host. */
export function getSubdomain(): string {
  if (buildFlag('NUXE_BUILD')) return NUXE_KEY;
  const fixed = buildSetting('TENANT_SUBDOMAIN');
  if (fixed !== undefined) return fixed;
  return window.location.hostname.split('.')[0] ?? '';
}

/** Logo, style and names are looked up apart: a school may keep the default cloud names. */
export function getBrandFor(key: string | null | undefined): Brand {
  const has = <T>(table: Record<string, T>) => (key != null && Object.hasOwn(table, key) ? table[key] : undefined);
  return {
    logo: has(brandTables.logos) ?? defaultBrand.logo,
    style: has(brandTables.styles) ?? defaultBrand.style,
    name: has(brandTables.cloudNames) ?? defaultBrand.name,
  };
}

function webClientIds(): Record<string, string | undefined> {
  const product = buildSetting('WEB_CLIENT_ID');
  return { app: product, localhost: product, [NUXE_KEY]: buildSetting('NUXE_WEB_CLIENT_ID') };
}

/** The brand of the address and build, with the OpenID Connect client it signs in with. */
export function getSubdomainAssets(): BrandWithClient {
  const key = getSubdomain();
  let clientId: string | undefined;
  if (isNativeShell()) {
    clientId = buildSetting(key === NUXE_KEY ? 'NUXE_NATIVE_CLIENT_ID' : 'NATIVE_CLIENT_ID');
  } else {
    const table = webClientIds();
    clientId = Object.hasOwn(table, key) ? table[key] : buildSetting('WEB_CLIENT_ID');
  }
  return { ...getBrandFor(key), clientId: clientId ?? '' };
}

export function isNuxeApp(): boolean {
  const domain = buildSetting('NUXE_APP_DOMAIN');
  return buildFlag('NUXE_BUILD') || (!!domain && window.location.hostname === domain);
}

export function isNuxeBrand(): boolean {
  return isNuxeApp() || getSubdomain() === NUXE_KEY;
}

export function brandName(): string {
  return isNuxeBrand() ? 'Nuxe eBooks' : 'Lumenleaf';
}

/** Inside the shell a school's brand follows the signed-in user's institution, unless the co-brand runs. */
export function usesSchoolBranding(): boolean {
  return isNativeShell() && !isNuxeBrand();
}

export function brandAssetsFor(institution: string | null | undefined): BrandWithClient {
  const brand = getSubdomainAssets();
  const schoolKey = institution ? brandTables.institutionKeys[institution] : undefined;
  if (!usesSchoolBranding() || !schoolKey) return brand;
  return { ...getBrandFor(schoolKey), clientId: brand.clientId };
}

// The signed-in user's institution, for the whole page.
let currentInstitution: string | undefined;
const subscribers = new Set<() => void>();

function setCurrentInstitution(institution: string | undefined): void {
  if (institution === currentInstitution) return;
  currentInstitution = institution;
  for (const notify of subscribers) notify();
}

function subscribe(notify: () => void): () => void {
  subscribers.add(notify);
  return () => subscribers.delete(notify);
}

/**
 * Called by the signed-in frame with its user's institution. It is stored during layout, so everything
 * showing the brand re-renders with the new school before the screen is painted.
 */
export function useBrandInstitution(institution: string | null | undefined): void {
  useLayoutEffect(() => {
    setCurrentInstitution(institution ?? undefined);
  }, [institution]);
}

export function getBrandAssets(): BrandWithClient {
  return brandAssetsFor(currentInstitution);
}

export function useBrandAssets(): BrandWithClient {
  const institution = useSyncExternalStore(subscribe, () => currentInstitution);
  return brandAssetsFor(institution);
}
