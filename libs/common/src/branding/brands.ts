// The brand records built into the page: the product, the co-brand, and the rows of schools with a look
// of their own. School rows are a deployment's configuration; add them to the tables below (by tenant
// key, and by institution id for the shell, where there is no school address).
import lumenleafLogo from './logos/lumenleaf.svg';
import nuxeLogo from './logos/nuxe.svg';

/** CSS custom properties holding HSL components, e.g. "209 100% 33%", used as hsl(var(--name)). */
export interface BrandStyle {
  '--brand-gradient-start': string;
  '--brand-gradient-end': string;
  '--background': string;
  '--foreground': string;
  '--brand-primary': string;
  '--brand-secondary': string;
  '--primary'?: string;
  '--accent'?: string;
  '--primary-foreground'?: string;
}

export interface BrandCloudNames {
  MY_PURCHASES: string;
  MY_INTERACTIVE_LOGINS: string;
  MY_CONTENTS: string;
}

export interface Brand {
  logo: string;
  style: BrandStyle;
  name: BrandCloudNames;
}

export interface BrandWithClient extends Brand {
  clientId: string;
}

export const NUXE_KEY = 'nuxe';

export const defaultBrand: Brand = {
  logo: lumenleafLogo,
  style: {
    '--brand-gradient-start': '0 0% 100%',
    '--brand-gradient-end': '0 0% 100%',
    '--background': '0 0% 100%',
    '--foreground': '222.2 84% 4.9%',
    '--brand-primary': '209 100% 33%',
    '--brand-secondary': '0 0% 100%',
  },
  name: { MY_PURCHASES: 'My Purchases', MY_INTERACTIVE_LOGINS: 'My Interactive Logins', MY_CONTENTS: 'My Content' },
};

const nuxeStyle: BrandStyle = {
  '--primary': '236 45% 32%',
  '--accent': '236 45% 32%',
  '--brand-primary': '0 0% 100%',
  '--brand-secondary': '236 45% 32%',
  '--background': '0 0% 100%',
  '--foreground': '222.2 84% 4.9%',
  '--brand-gradient-start': '236 43.1% 42.7%',
  '--brand-gradient-end': '237 45.2% 24.3%',
  '--primary-foreground': '0 0% 100%',
};

export const brandTables = {
  logos: { app: lumenleafLogo, localhost: lumenleafLogo, [NUXE_KEY]: nuxeLogo } as Record<string, string>,
  styles: { app: defaultBrand.style, localhost: defaultBrand.style, [NUXE_KEY]: nuxeStyle } as Record<string, BrandStyle>,
  cloudNames: {
    [NUXE_KEY]: { MY_PURCHASES: 'eBooks', MY_INTERACTIVE_LOGINS: 'Learning Platform Access', MY_CONTENTS: 'My Content' },
  } as Record<string, BrandCloudNames>,
  /** The 24-hex-digit institution id of a school with a brand → its tenant key. */
  institutionKeys: {} as Record<string, string>,
};
