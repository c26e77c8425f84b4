// The library's top bar in the brand's colours: logo, search, the offline indicator, the layout switch,
// the notification bell and the account menu.
import { brandName, getSubdomainAssets, useBrandAssets } from '@lumenleaf/common';
import { ToggleGroup, ToggleGroupItem } from '@lumenleaf/design-system';
import { NotificationBell } from '@lumenleaf/notifications';
import type { Book, Cloud, HomeSettings } from '@lumenleaf/state';
import { tourTarget } from '@lumenleaf/tour';
import { LayoutGrid, List } from 'lucide-react';
import { useState } from 'react';
import { Link } from 'react-router-dom';
import type { CloudWithBooks } from '../rules/specialClouds';
import { AccountMenu } from './AccountMenu';
import { CloudSearch } from './CloudSearch';
import { OfflineIndicator } from './OfflineIndicator';

export interface TopNavBarProps {
  clouds: CloudWithBooks[];
  onRefresh(): Promise<unknown>;
  refreshing: boolean;
  layout: HomeSettings['layout'];
  onLayoutChange(layout: HomeSettings['layout']): void;
  onCloudSelected(cloudId: string): void;
  onToggleSettings(): void;
  fullName: string;
  email: string;
  tileClick(book: Book, cloud: Cloud): void;
  logout(): void;
  notify(name: string, description: string): void;
}

/** The brand's logo; one that fails to load gives way to the address's default logo, once. */
function BrandLogo() {
  const { logo } = useBrandAssets();
  const [failedLogo, setFailedLogo] = useState<string | undefined>(undefined);
  const fallback = getSubdomainAssets().logo;
  const src = failedLogo === logo ? fallback : logo;
  return <img src={src} alt="" className="lmf-h-9 lmf-w-auto" onError={() => src === logo && setFailedLogo(logo)} />;
}

export function TopNavBar(props: TopNavBarProps) {
  return (
    <header
      className="lmf-grid lmf-grid-cols-[auto_1fr] lmf-items-center lmf-gap-x-4 lmf-gap-y-2 lmf-px-4 lmf-py-2 md:lmf-grid-cols-[auto_minmax(0,1fr)_auto]"
      style={{ backgroundImage: 'linear-gradient(90deg, hsl(var(--brand-gradient-start)), hsl(var(--brand-gradient-end)))' }}
    >
      <Link to="/" aria-label={`${brandName()} home`} className="lmf-justify-self-start">
        <BrandLogo />
      </Link>
      <div className="lmf-order-last lmf-col-span-2 lmf-flex lmf-justify-center md:lmf-order-none md:lmf-col-span-1">
        <CloudSearch clouds={props.clouds} onCloudSelected={props.onCloudSelected} tileClick={props.tileClick} />
      </div>
      <div className="lmf-flex lmf-items-center lmf-justify-self-end lmf-gap-2">
        <OfflineIndicator refreshing={props.refreshing} onRefresh={props.onRefresh} notify={props.notify} />
        <ToggleGroup
          type="single"
          ensureValue
          aria-label="Content layout"
          value={props.layout}
          onValueChange={(value) => (value === 'list' || value === 'grid') && props.onLayoutChange(value)}
          {...tourTarget('library.layout')}
        >
          <ToggleGroupItem value="list" aria-label="List view">
            <List aria-hidden className="lmf-h-4 lmf-w-4" />
          </ToggleGroupItem>
          <ToggleGroupItem value="grid" aria-label="Grid view">
            <LayoutGrid aria-hidden className="lmf-h-4 lmf-w-4" />
          </ToggleGroupItem>
        </ToggleGroup>
        <NotificationBell tourTargetName="library.notifications" />
        <AccountMenu fullName={props.fullName} email={props.email} onToggleSettings={props.onToggleSettings} onLogout={props.logout} />
      </div>
    </header>
  );
}
