// The page's clouds from the store: the default order (recomputed only when the books, the clouds or the
// settings that order them change), My Content, and the page's list in the user's saved order.
import { bookSelectors, cloudSelectors, homeSettingsSelectors, useAppSelector } from '@lumenleaf/state';
import { useMemo } from 'react';
import { applyCloudOrder, groupFilterSortClouds, withMyContent } from '../rules/ordering';
import { myContentCloud, type CloudWithBooks, type LibraryUser } from '../rules/specialClouds';

export interface LibraryClouds {
  defaultOrder: CloudWithBooks[];
  pageClouds: CloudWithBooks[];
}

export function useLibraryClouds(user: LibraryUser, savedIds: readonly string[] | undefined): LibraryClouds {
  const clouds = useAppSelector(cloudSelectors.getClouds);
  const books = useAppSelector(bookSelectors.getBooks);
  const { myPurchasesCloudPosition, myInteractiveLoginsPosition, hideEmptyClouds } = useAppSelector(homeSettingsSelectors.getSettings);
  const defaultOrder = useMemo(
    () => groupFilterSortClouds(clouds, books, { myPurchasesCloudPosition, myInteractiveLoginsPosition, hideEmptyClouds }),
    [clouds, books, myPurchasesCloudPosition, myInteractiveLoginsPosition, hideEmptyClouds],
  );
  const { id, role, institution } = user;
  const myContent = useMemo(() => myContentCloud({ id, role, institution }, books, new Date().toISOString()), [id, role, institution, books]);
  const savedKey = JSON.stringify(savedIds ?? []);
  const pageClouds = useMemo(
    () => applyCloudOrder(withMyContent(myContent, defaultOrder), JSON.parse(savedKey) as string[]),
    [myContent, defaultOrder, savedKey],
  );
  return { defaultOrder, pageClouds };
}
