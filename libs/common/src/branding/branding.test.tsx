import { act, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { brandAssetsFor, brandName, getBrandFor, getSubdomainAssets, useBrandAssets, useBrandInstitution } from './branding';
import { brandTables, defaultBrand } from './brands';

const SCHOOL = '65a1b2c3d4e5f60718293a4b';
const schoolStyle = { ...defaultBrand.style, '--brand-primary': '120 60% 30%' };

function inShell() {
  window.__LMF_SHELL__ = { invoke: async () => null, listen: async () => () => {} };
}

beforeEach(() => {
  brandTables.logos.hillside = 'hillside.svg';
  brandTables.styles.hillside = schoolStyle;
  brandTables.institutionKeys[SCHOOL] = 'hillside';
});

afterEach(() => {
  delete window.__LMF_SHELL__;
  delete window.__LMF_SETTINGS__;
  delete brandTables.logos.hillside;
  delete brandTables.styles.hillside;
  delete brandTables.institutionKeys[SCHOOL];
  vi.unstubAllEnvs();
});

describe('brand of an institution', () => {
  it('gives a user of a school without a brand the default look in the shell', () => {
    inShell();
    const brand = brandAssetsFor('000000000000000000000000');
    expect(brand.style).toEqual(defaultBrand.style);
    expect(brand.name.MY_PURCHASES).toBe('My Purchases');
    expect(brand.clientId).toBe('lumenleaf-native');
  });

  it("gives a branded school's user its logo and colours, keeping the product's native client", () => {
    inShell();
    const brand = brandAssetsFor(SCHOOL);
    expect(brand.logo).toBe('hillside.svg');
    expect(brand.style['--brand-primary']).toBe('120 60% 30%');
    expect(brand.clientId).toBe('lumenleaf-native');
  });

  it('keeps the default cloud names for a school that has none of its own', () => {
    expect(getBrandFor('hillside').name).toEqual(defaultBrand.name);
  });

  it('gives the co-brand to every user of the co-branded build, whatever the school', () => {
    inShell();
    window.__LMF_SETTINGS__ = { NUXE_BUILD: 'true' };
    const brand = brandAssetsFor(SCHOOL);
    expect(brand.name.MY_PURCHASES).toBe('eBooks');
    expect(brand.style['--primary']).toBe('236 45% 32%');
    expect(brand.clientId).toBe('nuxe-native');
    expect(brandName()).toBe('Nuxe eBooks');
  });

  it('applies no school brand outside the shell', () => {
    expect(brandAssetsFor(SCHOOL).logo).toBe(defaultBrand.logo);
  });
});

describe('brand of the address and build', () => {
  it.each([
    ['the local address', undefined, 'lumenleaf-web', 'Lumenleaf'],
    ['a fixed co-brand tenant', 'nuxe', 'nuxe-web', 'Nuxe eBooks'],
    ['an empty fixed tenant key', '', 'lumenleaf-web', 'Lumenleaf'],
  ])('%s', (_case, tenant, clientId, name) => {
    if (tenant !== undefined) window.__LMF_SETTINGS__ = { TENANT_SUBDOMAIN: tenant };
    expect(getSubdomainAssets().clientId).toBe(clientId);
    expect(brandName()).toBe(name);
  });
});

function BrandProbe({ institution }: { institution?: string }) {
  useBrandInstitution(institution);
  const brand = useBrandAssets();
  return <p data-testid="logo">{brand.logo}</p>;
}

describe('current institution', () => {
  it('switches the brand when another user signs in', () => {
    inShell();
    const { rerender } = render(<BrandProbe institution={SCHOOL} />);
    expect(screen.getByTestId('logo')).toHaveTextContent('hillside.svg');
    act(() => rerender(<BrandProbe institution={undefined} />));
    expect(screen.getByTestId('logo')).toHaveTextContent(defaultBrand.logo);
  });
});
