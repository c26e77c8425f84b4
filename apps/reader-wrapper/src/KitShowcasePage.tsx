// The kits' showcase, a developer page at /dev/kits: loaded on its own so no product screen carries it.
import { KitShowcase } from '@lumenleaf/design-system/showcase';
import { LegacyKitShowcase } from '@lumenleaf/component-library/showcase';

export default function KitShowcasePage() {
  return (
    <>
      <KitShowcase />
      <LegacyKitShowcase />
    </>
  );
}
